// The ball challenge's two screens on the scene's own copies: the display's score, held brake,
// goal flash, counter pop-up and sticks, and the fail screen's free restart, paid continue and
// way to the store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/core/Core/CountersController.h"
#include "game/screens/UIComponents/ZurezorChallengeComponent.h"
#include "game/screens/UIComponents/ZurezorFailComponent.h"
#include "tests/game/screens/RunScreenSupport.h"

using Core::EventEmitter;
using Types::ZurezorLevelStage;

namespace {

// Gives both ball screens the same starting state, stage 4 with two falls, on top of the shared
// run-screen fixture. Tests show the screen, act on it by touch or bus event, and read back its
// texts, classes and requests along with the game state. The state is set before Show, and a later
// change reaches the display through an event such as the checkpoint. Braking is counted in fixed
// steps, while the flash and the pop-up are timed with frames of 0.02 seconds.
template <class Screen>
class BallScreenTest : public Testing::RunScreenFixture<Screen> {
protected:
    void SetUp() override {
        Testing::RunScreenFixture<Screen>::SetUp();
        // The base class depends on the template argument, so its members are found only through
        // this->.
        this->Game().ZurezorLevelStage = ZurezorLevelStage::Stage4;
        this->Game().ZurezorChallengeFailsCount = 2;
    }
    // Each frame lasts exactly one fixed interval, so the count passed in is also the number of
    // fixed steps run.
    static void FixedSteps(int count) { Testing::EngineFixture::Step(count, Engine::Time::fixedDeltaTime()); }
};

using ChallengeDisplayTest = BallScreenTest<UIComponents::ZurezorChallengeComponent>;
using FailScreenTest = BallScreenTest<UIComponents::ZurezorFailComponent>;

}  // namespace

TEST_F(ChallengeDisplayTest, ShowsTheStageAndFallsAndTheVersion) {
    Show();
    // The first number is one less than the stage, so Stage4 reads 3; the second is the number of
    // falls.
    EXPECT_EQ(Text("Score"), "3 - 2");
    EXPECT_FALSE(Text("Version").empty());
    EXPECT_FALSE(Displayed("GoalEffect"));
    EXPECT_FALSE(HasClass("Counter", "active"));
}

TEST_F(ChallengeDisplayTest, HoldingStopBrakesOncePerFixedStepUntilTheFingerLiftsOrSlidesOff) {
    Show();
    Testing::BusRecorder brakes(EventEmitter::OnBrake);
    FixedSteps(2);
    EXPECT_EQ(brakes.Entries().size(), 0u) << "no brake untouched";

    Press("Stop");
    FixedSteps(3);
    // One brake for each of the three fixed steps, not one for the press.
    EXPECT_EQ(brakes.Entries().size(), 3u);
    Release("Stop");
    FixedSteps(2);
    // The recorder is never cleared in this test, so the totals add up: still 3 after the release,
    // then 4 after one more held step.
    EXPECT_EQ(brakes.Entries().size(), 3u);

    Press("Stop");
    FixedSteps(1);
    Panel().PointerMove(Engine::UI::PointerType::Touch, 7, {360, 100});  // off the button, still down
    FixedSteps(2);
    EXPECT_EQ(brakes.Entries().size(), 4u);
    EXPECT_EQ(Requests(), std::vector<std::string>{}) << "a press of Stop is no click";
}

TEST_F(ChallengeDisplayTest, ANewStageFlashesForHalfASecondAndUpdatesTheScore) {
    Show();
    // The stage changes before the event, because the display reads the state when the checkpoint
    // arrives.
    Game().ZurezorLevelStage = ZurezorLevelStage::Stage5;
    EventEmitter::EmitBallCheckpoint();
    EXPECT_TRUE(Displayed("GoalEffect"));
    EXPECT_EQ(Text("Score"), "4 - 2");
    // 20 frames of 0.02 make 0.4 seconds, still inside the flash. The 6 after them bring it to
    // 0.52, just past its end.
    Step(20, 0.02);
    EXPECT_TRUE(Displayed("GoalEffect"));
    Step(6, 0.02);
    EXPECT_FALSE(Displayed("GoalEffect"));

    EventEmitter::EmitCounterShow(Types::Counter::BallLevelComplete);
    EXPECT_TRUE(HasClass("Counter", "active"));
    EXPECT_EQ(Text("CounterLabel"), Core::CountersController::GetString(Types::Counter::BallLevelComplete, false, 0));
    // 95 frames are 1.9 seconds and the 10 below make 2.1, so the pop-up has to close around the
    // two-second mark.
    Step(95, 0.02);
    EXPECT_TRUE(HasClass("Counter", "active"));
    Step(10, 0.02);
    EXPECT_FALSE(HasClass("Counter", "active"));

    // Hidden, it follows nothing.
    ShowOther();
    Show();
    // This flash is cut off by hiding the screen, and the next checkpoint comes while it is
    // hidden. Neither may show up when the screen returns.
    EventEmitter::EmitBallCheckpoint();
    ShowOther();
    EventEmitter::EmitBallCheckpoint();
    Show();
    EXPECT_FALSE(Displayed("GoalEffect"));
}

TEST_F(ChallengeDisplayTest, TheSticksFollowTheFingers) {
    Show();
    // Positions are only up to date after a layout pass, so one runs before every reading of the
    // ring's bounds.
    Panel().Layout();
    const float restLeft = E("JoystickLeft")->worldBound().x;
    EventEmitter::EmitLeftTap({300, 600});
    Panel().Layout();
    EXPECT_NE(E("JoystickLeft")->worldBound().x, restLeft) << "the ring jumps under the finger";
    EventEmitter::EmitLeftUntap();
    Panel().Layout();
    EXPECT_FLOAT_EQ(E("JoystickLeft")->worldBound().x, restLeft);
    EXPECT_EQ(Requests(), std::vector<std::string>{});
}

TEST_F(FailScreenTest, RestartIsFreeAndGoesBackToTheFirstStage) {
    // An empty purse proves that the restart asks for no coin.
    Game().SetCoins(0);
    Show();
    EXPECT_EQ(Text("Score"), "3 - 2");
    EXPECT_EQ(Text("CoinsCount"), "0");
    Testing::BusRecorder respawns(EventEmitter::OnBallRespawn);
    Tap("Restart");
    EXPECT_EQ(Game().ZurezorLevelStage, ZurezorLevelStage::Stage1);
    EXPECT_EQ(Game().ZurezorChallengeFailsCount, 2) << "the falls are kept";
    EXPECT_EQ(respawns.Entries().size(), 1u);
    EXPECT_EQ(Requests(), std::vector<std::string>{"ZurezorChallenge"});
    // Back at Stage1 the first number is 0, and the two falls remain.
    EXPECT_EQ(UIComponents::ZurezorChallengeComponent::ScoreText(), "0 - 2");
}

TEST_F(FailScreenTest, AContinueCostsOneCoinAndKeepsTheStageWithoutOneTheCoinsShake) {
    struct Case {
        int coins;
        bool continues;
        int coinsAfter;
    };
    // One coin is the boundary: 2 leaves 1, 1 leaves 0, and 0 is refused with the stage and the
    // purse unchanged.
    for (Case c : {Case{2, true, 1}, Case{1, true, 0}, Case{0, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins");
        Game().SetCoins(c.coins);
        Show();
        // Requests pile up over the cases, so each case counts only those added after this point.
        const size_t requests = Requests().size();
        Testing::BusRecorder respawns(EventEmitter::OnBallRespawn);
        Tap("Respawn");
        EXPECT_EQ(Game().Coins(), c.coinsAfter);
        EXPECT_EQ(Game().ZurezorLevelStage, ZurezorLevelStage::Stage4);
        EXPECT_EQ(respawns.Entries().size(), c.continues ? 1u : 0u);
        EXPECT_EQ(Requests().size() - requests, c.continues ? 1u : 0u);
        EXPECT_EQ(HasClass("Coins", "shake"), !c.continues) << "the coins shake";
        // Leaves the screen so that the next case shows it anew with its own purse.
        ShowOther();
    }
    Show();
    Tap("Plus");
    EXPECT_EQ(Requests().back(), "Store");
    EXPECT_EQ(Analytics(), std::vector<std::string>{});
}
