// The run's shared values through their one owner: each operation checks, saturates instead of
// wrapping, saves what is saved, and raises its event exactly once when something changed.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Core::GameState;

namespace {

// Checks the GameState operations on oil, coins and hearts. The table test sets the starting
// values on a freshly restarted profile, runs one operation, and compares its answer, the values
// it leaves and the events it raised. It then restarts again to see that banked oil and coins were
// saved. A second test passes negative amounts and expects a logged error, no change and no event.
constexpr int MAX = std::numeric_limits<int>::max();

// Rows fill this by position, so the order of the fields matters here and in Read. The animation
// fields default to zero, which lets rows that bank nothing leave them out.
struct Values {
    int unsafeOil, oil, coins, hearts;
    int animationUnsafeOil = 0, animationHomeOil = 0;
};

// Values are compared as text, so a failed case prints every value with its name.
std::string Text(const Values& v) {
    return "unbanked " + std::to_string(v.unsafeOil) + ", banked " + std::to_string(v.oil) + ", coins " +
           std::to_string(v.coins) + ", hearts " + std::to_string(v.hearts) + ", counted from " +
           std::to_string(v.animationUnsafeOil) + " onto " + std::to_string(v.animationHomeOil);
}

Values Read(const GameState& game) {
    return {game.UnsafeOil, game.Oil(), game.Coins(), game.Hearts, game.AnimationUnsafeOil, game.AnimationHomeOil};
}

class RunValuesTest : public Testing::ProfileFixture {};

}  // namespace

TEST_F(RunValuesTest, EachOperationSaturatesRefusesWhatCannotBePaidAndRaisesItsEventOncePerChange) {
    struct Case {
        const char* what;
        Values before;
        std::function<int(GameState&)> op;  // the operation's answer as a number (a bool as 0 or 1)
        int answer;
        Values after;
        // An empty list means that the operation must raise none of the three recorded events.
        std::vector<std::string> events;
    };
    // Banking adds to the banked oil and leaves the unbanked amount as it was: 25 banked twice
    // over onto 100 answers 50 and gives 150, with the animation counting from 50 onto 100. The
    // share itself saturates too: MAX / 2 + 1 doubled is one more than MAX, so the answer is MAX.
    // Banking nothing still sets the animation values, here 0 and 40, but raises no event.
    const std::vector<Case> cases = {
        {"banking once",
         {25, 100, 0, 3},
         [](GameState& g) { return g.BankOil(1); },
         25,
         {25, 125, 0, 3, 25, 100},
         {"OnOilChange()"}},
        {"banking twice over",
         {25, 100, 0, 3},
         [](GameState& g) { return g.BankOil(2); },
         50,
         {25, 150, 0, 3, 50, 100},
         {"OnOilChange()"}},
        {"banking once near the largest",
         {10, MAX - 5, 0, 3},
         [](GameState& g) { return g.BankOil(1); },
         10,
         {10, MAX, 0, 3, 10, MAX - 5},
         {"OnOilChange()"}},
        {"banking twice a share past the largest",
         {MAX / 2 + 1, 7, 0, 3},
         [](GameState& g) { return g.BankOil(2); },
         MAX,
         {MAX / 2 + 1, MAX, 0, 3, MAX, 7},
         {"OnOilChange()"}},
        {"banking nothing", {0, 40, 0, 3}, [](GameState& g) { return g.BankOil(2); }, 0, {0, 40, 0, 3, 0, 40}, {}},
        {"a yield near the largest",
         {MAX - 1, 0, 0, 3},
         [](GameState& g) {
             // Only 1 of the 5 fits below MAX. GainOil's row has no answer to check, so the lambda
             // returns a fixed 0.
             g.GainOil(5);
             return 0;
         },
         0,
         {MAX, 0, 0, 3},
         {"OnOilChange()"}},
        {"a theft", {25, 0, 0, 3}, [](GameState& g) { return g.TakeOil(20); }, 1, {5, 0, 0, 3}, {"OnOilChange()"}},
        {"a theft of more than is held",
         {19, 0, 0, 3},
         [](GameState& g) { return g.TakeOil(20); },
         0,
         {19, 0, 0, 3},
         {}},
        {"oil spent to the last drop",
         {8, 0, 0, 3},
         [](GameState& g) { return g.SpendOil(8); },
         1,
         {0, 0, 0, 3},
         {"OnOilChange()"}},
        {"oil spent above what is held",
         {7, 50, 0, 3},
         [](GameState& g) { return g.SpendOil(8); },
         0,
         {7, 50, 0, 3},
         {}},
        {"coins spent to the last",
         {0, 0, 2, 3},
         [](GameState& g) { return g.SpendCoins(2); },
         1,
         {0, 0, 0, 3},
         {"OnCoinUpdate()"}},
        {"coins spent above the balance",
         {0, 0, 2, 3},
         [](GameState& g) { return g.SpendCoins(3); },
         0,
         {0, 0, 2, 3},
         {}},
        {"a free spending", {0, 0, 2, 3}, [](GameState& g) { return g.SpendCoins(0); }, 1, {0, 0, 2, 3}, {}},
        {"a coin earned near the largest",
         {0, 0, MAX, 3},
         [](GameState& g) {
             // The balance is already MAX and stays there, yet the event is expected, unlike in
             // the free spending above.
             g.GainCoins(1);
             return 0;
         },
         0,
         {0, 0, MAX, 3},
         {"OnCoinUpdate()"}},
        {"a bite past the last heart",
         {0, 0, 0, 1},
         [](GameState& g) {
             // Hearts are not held at zero: 1 less 2 leaves -1. Restoring does not count up from
             // the negative value, as the last row shows, where -4 given 4 with a limit of 4 ends
             // at 4 and not at 0.
             g.LoseHearts(2);
             return 0;
         },
         0,
         {0, 0, 0, -1},
         {"OnHeartsUpdate()"}},
        {"a heart back",
         {0, 0, 0, 2},
         [](GameState& g) { return g.RestoreHearts(1, 3); },
         1,
         {0, 0, 0, 3},
         {"OnHeartsUpdate()"}},
        {"a heart back at full hearts",
         {0, 0, 0, 3},
         [](GameState& g) { return g.RestoreHearts(1, 3); },
         0,
         {0, 0, 0, 3},
         {}},
        {"all hearts back from far below zero",
         {0, 0, 0, -4},
         [](GameState& g) { return g.RestoreHearts(4, 4); },
         1,
         {0, 0, 0, 4},
         {"OnHeartsUpdate()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The restart replaces the engine's objects, so the GameState has to be fetched anew for
        // each case.
        GameState* game = Restart();
        game->UnsafeOil = c.before.unsafeOil;
        game->SetOil(c.before.oil);
        game->SetCoins(c.before.coins);
        game->Hearts = c.before.hearts;
        // Recording starts after the starting values are set, so nothing raised by the setters can
        // count as the operation's event.
        Testing::BusRecorder bus(EventEmitter::OnOilChange, EventEmitter::OnCoinUpdate, EventEmitter::OnHeartsUpdate);
        EXPECT_EQ(c.op(*game), c.answer);
        EXPECT_EQ(Text(Read(*game)), Text(c.after));
        EXPECT_EQ(bus.Texts(), c.events);

        // What is banked and spent is on the device already: a new process finds it.
        const GameState* next = Restart();
        // Only the banked oil and the coins are expected to survive; unbanked oil and hearts are
        // not compared.
        EXPECT_EQ(next->Oil(), c.after.oil);
        EXPECT_EQ(next->Coins(), c.after.coins);
    }
}

TEST_F(RunValuesTest, ANegativeAmountIsACallersFaultThatChangesNothing) {
    GameState* game = MakeGameState();
    game->UnsafeOil = 10;
    game->SetCoins(3);
    Testing::BusRecorder bus(EventEmitter::OnOilChange, EventEmitter::OnCoinUpdate, EventEmitter::OnHeartsUpdate);
    // The errors are announced before the calls that log them, in the order of those calls.
    for (const char* op : {"GainOil", "SpendOil", "SpendCoins", "LoseHearts", "RestoreHearts"}) {
        ExpectLogError(std::string("GameState.") + op + ": the amount -5 is negative");
    }
    game->GainOil(-5);
    EXPECT_FALSE(game->SpendOil(-5)) << "a negative price would pay the player";
    EXPECT_FALSE(game->SpendCoins(-5));
    game->LoseHearts(-5);
    EXPECT_FALSE(game->RestoreHearts(-5, 3));
    // Oil was never set, so 0 banked and 3 hearts are what a new profile starts with.
    EXPECT_EQ(Text(Read(*game)), Text({10, 0, 3, 3}));
    EXPECT_TRUE(bus.Texts().empty());
}
