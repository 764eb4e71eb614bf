// The online elevator's screens on the scene's own copies: the choice of ride with its coin check
// and its key field, the private ride's key with the copy and the start, and the exit reason's
// line.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/ui/TextField.h"
#include "game/screens/UIComponents/ElevatorKeyComponent.h"
#include "game/screens/UIComponents/ElevatorSelectComponent.h"
#include "game/screens/UIComponents/MpExitReasonComponent.h"
#include "tests/game/screens/RunScreenSupport.h"

using Types::MpExitReason;
using UIComponents::ElevatorSelectComponent;

namespace {

using ElevatorSelectTest = Testing::RunScreenFixture<ElevatorSelectComponent>;
using ElevatorKeyTest = Testing::RunScreenFixture<UIComponents::ElevatorKeyComponent>;
using ExitReasonTest = Testing::RunScreenFixture<UIComponents::MpExitReasonComponent>;

// Looks the field up by both type and name, and gives null when the screen has no root or no such
// text field. Callers assert on the result or rely on an earlier test having done so.
Engine::UI::TextField* Field(UI::UIComponent& screen) {
    return screen.Root() ? screen.Root()->Q<Engine::UI::TextField>("ElevatorKeyField") : nullptr;
}

// The analytics sent after the first `before` of them.
std::vector<std::string> Since(const std::vector<std::string>& all, size_t before) {
    // `before` must be no larger than the size of `all`, or the range is invalid. Callers take it
    // from the same log before they act, and the log only grows in between. With 3 entries before
    // and 4 now, the result is the last one alone.
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
}

}  // namespace

// The key typed during the first showing must not survive into the second: the screen is hidden
// and shown again, and the placeholder has to be back.
TEST_F(ElevatorSelectTest, ShowsTheCoinsTheVersionAndTheUntouchedFieldEachTime) {
    Game().SetCoins(4);
    Show();
    EXPECT_EQ(Text("CoinsLabel"), "4");
    EXPECT_EQ(Text("VersionLabel"), "MULTIPLAYER VERSION 35");
    ASSERT_NE(Field(*screen), nullptr);
    EXPECT_EQ(Field(*screen)->value(), "PASTE_ELEVATOR_KEY_HERE");
    Field(*screen)->SetValue("eu-1A2B3C4D-123");
    ShowOther();
    Show();
    EXPECT_EQ(Field(*screen)->value(), "PASTE_ELEVATOR_KEY_HERE") << "the placeholder again";
    EXPECT_EQ(Overflowing(), std::vector<std::string>{});
}

// A join sends the same MultiplayerStart request, so the two flags are what tell a public ride
// from it. Both must stay false here.
TEST_F(ElevatorSelectTest, ThePublicRideStartsTheSession) {
    Show();
    Tap("RidePublicButton");
    EXPECT_EQ(Requests(), std::vector<std::string>{"MultiplayerStart"});
    EXPECT_EQ(Analytics(), std::vector<std::string>{"ride_public_elevator"});
    EXPECT_FALSE(Game().IsPrivateSession);
    EXPECT_FALSE(Game().IsJoiningSession);
}

// The coin is a condition for asking, not a payment: the count must be the same after the tap
// whether the ride is granted or refused.
TEST_F(ElevatorSelectTest, ThePrivateRideNeedsACoinWhichIsKeptUntilTheKeyIsMade) {
    struct Case {
        int coins;
        bool rides;
    };
    // One coin is the smallest amount that rides and zero the only refusal.
    for (Case c : {Case{1, true}, Case{5, true}, Case{0, false}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins");
        Game().SetCoins(c.coins);
        // A granted ride leaves this flag set. Without clearing it, the zero-coin case would still
        // see true from the five-coin case before it and fail.
        Game().IsPrivateSession = false;
        Show();
        // Both logs run on through the whole loop, so their sizes are taken after the showing and
        // just before the tap; only what the tap adds is then compared.
        const size_t requests = Requests().size(), logged = Analytics().size();
        Tap("RidePrivateButton");
        EXPECT_EQ(Game().Coins(), c.coins) << "spent once the key exists, not here";
        EXPECT_EQ(Game().IsPrivateSession, c.rides);
        EXPECT_EQ(Requests().size() - requests, c.rides ? 1u : 0u);
        // Calling back() on an empty list is undefined, so the last request is looked at only in
        // the cases that should have made one.
        if (c.rides) {
            EXPECT_EQ(Requests().back(), "MultiplayerGenerateKey");
        }
        EXPECT_EQ(HasClass("Coins", "shake"), !c.rides);
        // A granted ride logs nothing at this point; only the refusal has an event.
        EXPECT_EQ(Since(Analytics(), logged),
                  c.rides ? std::vector<std::string>{} : std::vector<std::string>{"ride_private_elevator_fail"});
        ShowOther();
    }
}

// The key is either taken byte for byte or refused as a whole. Nothing is trimmed or shortened:
// the key with the leading space must arrive in SessionKey with that space.
TEST_F(ElevatorSelectTest, TheJoinTakesAUsableKeyAsItStandsAndShakesTheKeyGroupOtherwise) {
    struct Case {
        const char* what;
        std::string typed;
        bool joins;
    };
    // Exactly at the limit, so it must join; the case that appends one more 'A' is the nearest
    // length that must not.
    const std::string longest(ElevatorSelectComponent::MAX_KEY_LENGTH, 'A');
    // The limit counts bytes. The last case ends in a character that takes two bytes in UTF-8, C3
    // A9, and is refused for being outside ASCII, not for its length.
    const Case cases[] = {
        {"a key", "eu-1A2B3C4D-123", true},
        {"a key pasted with a leading space, used with it", " eu-1A2B3C4D-123", true},
        {"the longest a session name may be", longest, true},
        {"empty", "", false},
        {"the untouched placeholder", "PASTE_ELEVATOR_KEY_HERE", false},
        {"one byte too long for a session name", longest + "A", false},
        {"a control character", "eu-1A2B\n3C4D-123", false},
        {"a character outside ASCII", "eu-1A2B3C4D-12\xC3\xA9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the session state of the case before. The joining cases come first, so a key left
        // over from them would break the refused cases, which expect an empty SessionKey.
        Game().ResetMp();
        Show();
        const size_t requests = Requests().size(), logged = Analytics().size();
        // SetValue has to keep the whole text: if it cut the overlong key to the limit, that case
        // would turn into the longest valid key and join.
        Field(*screen)->SetValue(c.typed);
        Tap("JoinButton");
        EXPECT_EQ(Game().IsJoiningSession, c.joins);
        EXPECT_EQ(Game().SessionKey, c.joins ? c.typed : "");
        EXPECT_EQ(Requests().size() - requests, c.joins ? 1u : 0u);
        if (c.joins) {
            EXPECT_EQ(Requests().back(), "MultiplayerStart");
        }
        EXPECT_EQ(HasClass("ElevatorKey", "shake"), !c.joins);
        // Exactly one event is logged for each press, whichever way it goes.
        EXPECT_EQ(Since(Analytics(), logged),
                  std::vector<std::string>{c.joins ? "join_private_elevator" : "join_private_elevator_fail"});
        ShowOther();
    }
}

// The limit at the field itself, for text that is inserted as typing would do it; the join test
// covers overlong text that was set directly.
TEST_F(ElevatorSelectTest, TypingStopsAtTheLongestKey) {
    Show();
    Engine::UI::TextField* field = Field(*screen);
    ASSERT_NE(field, nullptr);
    // Removes the placeholder, so the length measured below comes from the inserted text alone.
    field->SetValue("");
    // Ten bytes more than fit, in a single insertion: the part that fits is kept and the rest
    // dropped, rather than the whole text being refused.
    field->InsertText(std::string(ElevatorSelectComponent::MAX_KEY_LENGTH + 10, 'B'));
    EXPECT_EQ(field->value().size(), ElevatorSelectComponent::MAX_KEY_LENGTH);
}

// The key is put into the game state before the showing, which is where the label takes it from.
// The copy and the start are then told apart by their requests: none for the first, one for the
// second.
TEST_F(ElevatorKeyTest, ShowsTheKeyCopiesItAndStartsTheRide) {
    Game().SessionKey = "eu-1A2B3C4D-042";
    Show();
    EXPECT_EQ(Text("ElevatorKeyLabel"), "eu-1A2B3C4D-042");
    EXPECT_EQ(Text("VersionLabel"), "MULTIPLAYER VERSION 35");
    EXPECT_EQ(Overflowing(), std::vector<std::string>{});

    Tap("CopyKey");
    EXPECT_EQ(Requests(), std::vector<std::string>{}) << "a copy stays on the screen";
    // Headless there is no window system to hold the clipboard: the copy is only logged.
    EXPECT_NE(Logged().Find(Engine::LogLevel::Info, "clipboard: no window"), "");
    Tap("Start");
    EXPECT_EQ(Requests(), std::vector<std::string>{"MultiplayerStart"});
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"copy_private_elevator_key", "start_private_elevator"}));
}

TEST_F(ExitReasonTest, TellsHowTheSessionEnded) {
    struct Case {
        MpExitReason reason;
        const char* text;
    };
    // None and a number without a line of its own, 77, share the text of a failed connection, so
    // an unexpected reason still tells the player something.
    const Case cases[] = {
        {MpExitReason::GameNotFound, "Game not found"},
        {MpExitReason::GameIsFull, "Game is full"},
        {MpExitReason::Fail, "You failed"},
        {MpExitReason::Success, "You succeed"},
        {MpExitReason::None, "Failed to connect"},
        {static_cast<MpExitReason>(77), "Failed to connect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Set before the showing, since the label is filled from the reason as the screen appears.
        Game().MpExitReason = c.reason;
        Show();
        EXPECT_EQ(Text("Label"), c.text);
        EXPECT_EQ(Overflowing(), std::vector<std::string>{});
        ShowOther();
    }
}
