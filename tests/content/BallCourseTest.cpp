// The ball challenge as the game makes it: entered from the game, the ball rolls from the start
// through the first checkpoints with the stick, rests on the road at every checkpoint, is thrown
// over the gap onto the second road, and a fall off the side opens the fail screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/scenes/BallLevelPart.h"
#include "engine/core/EnumNames.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Triggers/BallTrigger.h"
#include "game/world/BallLevel/BallSpawnBehavior.h"
#include "tests/support/GameHarness.h"

using BallLevel::BallSpawnBehavior;
using Core::EventEmitter;
using Engine::Vector3;
using Types::State;
using Types::ZurezorLevelStage;

namespace {

// Plays the ball challenge headless through the harness, from the menu or the lobby to the fail
// screen and the goal. EnterChallenge brings a test to a settled ball at the start; after that the
// tests steer it with movement events, or set its position and velocity directly to reach a later
// part of the course quickly. Progress is read back from the game's stage, fail count and state,
// which the ball's passage over the course changes. Ball() and At() dereference the current spawn
// behavior, so they may be called only once the challenge has been entered.
class BallCourseTest : public Testing::GameHarness {
protected:
    void EnterChallenge() {
        Boot();
        ASSERT_TRUE(FramesUntil([] { return State() == State::Menu; }));
        Game().ZurezorLevelStage = ZurezorLevelStage::Stage4;  // left from an earlier try
        Game().ZurezorChallengeFailsCount = 3;
        Request(State::ZurezorChallengeInit);
        // Waits for the ball as well as the state, since Ball() dereferences what Current()
        // returns.
        ASSERT_TRUE(FramesUntil([] { return State() == State::ZurezorChallenge && BallSpawnBehavior::Current(); }));
        // The stage and fail count were set to Stage4 and 3 beforehand, so Stage1 and 0 here prove
        // that entering resets them; from fresh values these checks would pass without any reset.
        EXPECT_EQ(Game().ZurezorLevelStage, ZurezorLevelStage::Stage1);
        EXPECT_EQ(Game().ZurezorChallengeFailsCount, 0);
        EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "BallLevel");
        EXPECT_EQ(ShownName(), "ZurezorChallenge");
        Frames(60);  // the ball drops onto the road and settles
    }
    static BallSpawnBehavior& Ball() { return *BallSpawnBehavior::Current(); }
    static Vector3 At() { return Ball().transform().position(); }
};

TEST_F(BallCourseTest, TheBallOnItsPadInTheLobbyLeadsIntoTheChallengeOnceBallieIsUnlocked) {
    for (bool unlocked : {false, true}) {
        SCOPED_TRACE(unlocked ? "unlocked" : "locked");
        Boot();
        ASSERT_TRUE(FramesUntil([] { return State() == State::Menu; }));
        // Set before the lobby is requested, so the lobby is entered with the character already
        // unlocked.
        if (unlocked) Game().CharactersUnlocked["Ballie"] = true;
        Request(State::LobbyInit);
        ASSERT_TRUE(FramesUntil([] { return State() == State::Lobby; }));
        const auto pads = Engine::World::Current().FindObjectsOfType<Triggers::BallTrigger>();
        ASSERT_EQ(pads.size(), 1u);
        Engine::GameObject* player = Engine::GameObject::Create("StandIn");
        player->SetTag("Player");
        // The box is 1.6 high and centred at 0.8, so its bottom lies at the object's origin and it
        // stands on the pad's position instead of sinking halfway into it.
        player->AddComponent<Engine::BoxCollider>(Vector3{0.5f, 1.6f, 0.5f}, Vector3{0, 0.8f, 0});
        player->transform().SetPosition(pads.front()->transform().position());
        Frames(30);
        if (unlocked) {
            ASSERT_TRUE(FramesUntil([] { return State() == State::ZurezorChallenge; }));
            EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "BallLevel");
        } else {
            EXPECT_EQ(State(), State::Lobby);
            EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "Main");
        }
    }
}

TEST_F(BallCourseTest, TheStickRollsTheBallFromTheStartThroughTheFirstCheckpoints) {
    EnterChallenge();
    const auto checkpoints = Content::BallCourseCheckpoints();
    EXPECT_LT(Vector3::Distance(At(), checkpoints[0]), 1.0f) << "on the road at the start";
    EXPECT_EQ(Game().ZurezorLevelStage, ZurezorLevelStage::Stage1);

    // Sent once, with no further stick events: the ball has to keep rolling on this one push of
    // the stick for up to 600 frames.
    EventEmitter::EmitMovement({0, 0, 1});
    // At least Stage3, not exactly Stage3, so a ball that has already rolled further still passes;
    // the log checks below make sure that neither stage was skipped.
    ASSERT_TRUE(FramesUntil([this] { return Game().ZurezorLevelStage >= ZurezorLevelStage::Stage3; }, 600))
        << "the ball is at (" << At().x << ", " << At().y << ", " << At().z << ")";
    EXPECT_EQ(Game().ZurezorChallengeFailsCount, 0);
    const std::vector<std::string> logged = Analytics();
    EXPECT_NE(std::find(logged.begin(), logged.end(), "ball_level_stage name=Stage2"), logged.end());
    EXPECT_NE(std::find(logged.begin(), logged.end(), "ball_level_stage name=Stage3"), logged.end());
}

TEST_F(BallCourseTest, PutBackAtEachCheckpointTheBallRestsOnTheRoad) {
    EnterChallenge();
    const auto checkpoints = Content::BallCourseCheckpoints();
    // The same number is the stage's value and the index of its checkpoint, so the order of the
    // enum and that of the checkpoint list must stay in step.
    for (int s = 0; s < 15; ++s) {
        const auto stage = static_cast<ZurezorLevelStage>(s);
        SCOPED_TRACE(std::string(Engine::ToString(stage)));
        // The stage has to be set before the respawn event, because it decides which checkpoint
        // the ball is put back at.
        Game().ZurezorLevelStage = stage;
        EventEmitter::EmitBallRespawn();
        Frames(90);
        EXPECT_EQ(Game().ZurezorChallengeFailsCount, 0);
        EXPECT_LT(Vector3::Distance(At(), checkpoints[s]), 1.2f);
        // A ball still rocking slowly is accepted; with the distance limit above, this rules out
        // one that is falling or rolling away.
        EXPECT_LT(Ball().Rigidbody->velocity().Magnitude(), 2.5f);
    }
}

TEST_F(BallCourseTest, TheLauncherThrowsTheBallOverTheGapAndAFallOpensTheFailScreen) {
    EnterChallenge();
    const auto checkpoints = Content::BallCourseCheckpoints();
    // Rolling along the first road's last leg into the launcher.
    Ball().transform().SetPosition(checkpoints[7] + Vector3{0, 0.6f, 0});
    Ball().Rigidbody->SetVelocity({4, 0, 0});
    ASSERT_TRUE(FramesUntil([this] { return At().x > 62; }, 400));
    Frames(60);
    EXPECT_EQ(Game().ZurezorChallengeFailsCount, 0) << "landed on the second road";
    EXPECT_GT(At().y, -7.0f);

    // Off the side.
    Ball().Rigidbody->SetVelocity({0, 0, 12});
    // The sideways velocity replaces the whole vector, so the ball also loses its speed along the
    // road and leaves over the side.
    ASSERT_TRUE(FramesUntil([] { return State() == State::ZurezorFail; }, 400));
    EXPECT_EQ(Game().ZurezorChallengeFailsCount, 1);
    EXPECT_EQ(ShownName(), "ZurezorFail");
    // Gives the fallen ball 120 more frames in which a second fail could be counted.
    Frames(120);
    EXPECT_EQ(Game().ZurezorChallengeFailsCount, 1) << "one fall, however the ball lands";
}

TEST_F(BallCourseTest, TheGoalCompletesTheChallengeAndTheGameStartsAnew) {
    EnterChallenge();
    const auto checkpoints = Content::BallCourseCheckpoints();
    // Starts at 1 because the ball already stands at checkpoint 0. Every checkpoint is visited in
    // order, so each stage follows from the one before.
    for (size_t s = 1; s < checkpoints.size(); ++s) {
        // Stops the ball first, or the speed gained at the last checkpoint would carry it off the
        // next one.
        Ball().Rigidbody->SetVelocity(Vector3::Zero());
        Ball().transform().SetPosition(checkpoints[s] + Vector3{0, 0.6f, 0});
        Frames(2);
        // The final checkpoint is left out because reaching it sets the stage to Last, which is
        // checked after the loop.
        if (s + 1 < checkpoints.size()) {
            ASSERT_EQ(Game().ZurezorLevelStage, static_cast<ZurezorLevelStage>(s));
        }
    }
    EXPECT_EQ(Game().ZurezorLevelStage, ZurezorLevelStage::Last);
    EXPECT_EQ(Core::CountersController::Get(Types::Counter::BallLevelComplete), 1);
    ASSERT_TRUE(
        FramesUntil([] { return Engine::SceneManager::ActiveSceneName() == "Main" && State() == State::Menu; }));
}

}  // namespace
