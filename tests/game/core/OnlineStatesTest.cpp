// The way into online play and back, on the game's own scenes: the lobby's online state takes the
// run into the online scene with a character allowed there, the elevator's private ride pays its
// coin only once the key exists, and however a session ends the main scene banks the run's oil,
// says why and goes on to the statistics a second later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/TextElement.h"
#include "game/core/Common/Helper.h"
#include "game/core/Core/EventEmitter.h"
#include "tests/support/GameHarness.h"

using Types::CharacterName;
using Types::MpExitReason;
using Types::State;

namespace {

class OnlineStatesTest : public Testing::GameHarness {
protected:
    // Booted into the lobby, then into the online scene as its trigger asks.
    void EnterOnline() {
        Request(State::MultiplayerInit);
        ASSERT_TRUE(FramesUntil([] { return Engine::SceneManager::ActiveSceneName() == "Multiplayer"; }));
        Frames();  // the scene's state machine starts
    }
    static std::string Label(const std::string& name) {
        UI::UIComponent* shown = Shown();
        auto* label = shown && shown->Root() ? dynamic_cast<Engine::UI::TextElement*>(shown->Root()->Q(name)) : nullptr;
        return label ? label->text() : "<no label " + name + ">";
    }
};

}  // namespace

TEST_F(OnlineStatesTest, EnteringOnlineKeepsAnAllowedCharacterAndOtherwiseRidesRollieOnRolliesHearts) {
    struct Case {
        CharacterName chosen, rides;
    };
    Boot();
    ASSERT_TRUE(FramesUntil([] { return State() == State::Menu; }));
    for (Case c : {Case{CharacterName::Vexlo, CharacterName::Rollie}, Case{CharacterName::Roro, CharacterName::Roro},
                   Case{CharacterName::Celestia, CharacterName::Rollie}}) {
        SCOPED_TRACE(std::string(Engine::ToString(c.chosen)));
        Game().Character = c.chosen;
        Game().UnsafeOil = 0;
        Game().RoomIndex = 3;
        ASSERT_NO_FATAL_FAILURE(EnterOnline());
        EXPECT_EQ(Game().Character, c.rides);
        EXPECT_EQ(Game().Hearts, Common::Helper::GET_HEARTS()[c.rides]) << "the reset runs after the change";
        EXPECT_EQ(Game().RoomIndex, 0) << "a fresh run";
        EXPECT_TRUE(Game().IsMultiplayer);
        Core::EventEmitter::EmitSessionExit();
        ASSERT_TRUE(FramesUntil([] { return State() == State::Stats; }));
    }
}

TEST_F(OnlineStatesTest, HoweverTheSessionEndsTheMainSceneBanksTheOilSaysWhyAndShowsTheStatisticsASecondLater) {
    struct Case {
        MpExitReason reason;
        const char* text;
    };
    const Case cases[] = {
        {MpExitReason::Success, "You succeed"},
        {MpExitReason::Fail, "You failed"},
        {MpExitReason::GameIsFull, "Game is full"},
        {MpExitReason::GameNotFound, "Game not found"},
        // A lost connection shuts the session down without a reason of its own.
        {MpExitReason::None, "Failed to connect"},
    };
    Boot();
    ASSERT_TRUE(FramesUntil([] { return State() == State::Menu; }));
    Game().SetOil(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_NO_FATAL_FAILURE(EnterOnline());
        const int home = Game().Oil();
        Game().UnsafeOil = 7;
        Game().IsPrivateSession = true;
        Game().SessionKey = "eu-1A2B3C4D-042";
        Game().MpExitReason = c.reason;
        Core::EventEmitter::EmitSessionExit();
        ASSERT_TRUE(FramesUntil([] { return State() == State::MpExitReason; }));
        EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "Main");
        const double shownAt = Engine::Time::timeAsDouble();
        EXPECT_EQ(ShownName(), "MpExitReason");
        EXPECT_EQ(Label("Label"), c.text);
        EXPECT_EQ(Game().Oil(), home + 7);
        EXPECT_EQ(Game().AnimationHomeOil, home);
        EXPECT_EQ(Game().AnimationUnsafeOil, 7);
        EXPECT_FALSE(Game().IsMultiplayer);
        EXPECT_FALSE(Game().IsPrivateSession);
        EXPECT_EQ(Game().SessionKey, "");
        EXPECT_EQ(Game().MpExitReason, MpExitReason::None);
        ASSERT_TRUE(FramesUntil([] { return State() == State::Stats; }));
        EXPECT_NEAR(Engine::Time::timeAsDouble() - shownAt, 1.0, 2 * FRAME);
    }
    Reopen();
    ASSERT_TRUE(FramesUntil([] { return State() == State::Menu; }));
    EXPECT_EQ(Game().Oil(), 10 + 7 * 5) << "each banking was saved";
}

TEST_F(OnlineStatesTest, ThePrivateRidesCoinIsPaidOnceTheKeyExistsAndNeverForAKeyThatWasNotMade) {
    struct Case {
        const char* what;
        const char* key;    // as the key's making left it
        int coinsAtTheKey;  // what the player holds when it is made
        bool keyShown;
        int coinsAfter;
    };
    const Case cases[] = {
        {"a key made", "eu-1A2B3C4D-042", 1, true, 0},
        {"no key made", "", 1, false, 1},
        {"the coin gone meanwhile", "eu-1A2B3C4D-042", 0, false, 0},
    };
    Boot();
    ASSERT_TRUE(FramesUntil([] { return State() == State::Menu; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(EnterOnline());
        Game().SetCoins(1);
        Request(State::ElevatorSelect);
        ASSERT_TRUE(Tap("RidePrivateButton"));
        ASSERT_EQ(State(), State::MultiplayerGenerateKey);
        EXPECT_EQ(Game().Coins(), 1) << "nothing paid before the key exists";
        Game().SetCoins(c.coinsAtTheKey);
        Game().SessionKey = c.key;
        Request(State::ElevatorKey);
        EXPECT_EQ(State(), c.keyShown ? State::ElevatorKey : State::ElevatorSelect);
        EXPECT_EQ(ShownName(), c.keyShown ? "ElevatorKey" : "ElevatorSelect");
        EXPECT_EQ(Game().Coins(), c.coinsAfter);
        EXPECT_EQ(Game().IsPrivateSession, c.keyShown);
        if (c.keyShown) {
            EXPECT_EQ(Label("ElevatorKeyLabel"), c.key);
            // Shown again without a new key (as a repeated request would), it costs nothing more.
            Request(State::ElevatorSelect);
            Game().SetCoins(1);
            Request(State::ElevatorKey);
            EXPECT_EQ(Game().Coins(), 1);
        } else {
            EXPECT_EQ(Game().SessionKey, "");
            EXPECT_EQ(Analytics().back(), "ride_private_elevator_fail");
        }
        Core::EventEmitter::EmitSessionExit();
        ASSERT_TRUE(FramesUntil([] { return State() == State::Stats; }));
    }
}
