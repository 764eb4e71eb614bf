// The ball course's volumes: checkpoints that count stages only forward and put the ball back,
// falls that count once, launchers that throw the same whatever the speed on entry, the spawner
// and the goal chime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/External/LogsController.h"
#include "game/world/BallLevel/BallLevelCheckpoint.h"
#include "game/world/BallLevel/BallLevelFallTrigger.h"
#include "game/world/BallLevel/BallLevelLauncher.h"
#include "game/world/BallLevel/BallLevelSpawner.h"
#include "game/world/BallLevel/BallSpawnBehavior.h"
#include "game/world/BallLevel/GoalSound.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/game/world/NearSupport.h"
#include "tests/support/Analytics.h"
#include "tests/support/BusRecorder.h"

using BallLevel::BallSpawnBehavior;
using Core::EventEmitter;
using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;
using Types::ZurezorLevelStage;

using Testing::Near;

namespace {

// Sets up a course without a scene: each test builds the ball and the volumes it needs, moves the
// ball by setting its position and runs a frame so that the physics sees the overlap. Results are
// read from the game state, the event bus, the analytics log and the ball's body.
class BallLevelTest : public Testing::ProfileFixture {
protected:
    static constexpr double STEP = 0.02;  // one fixed step a frame
    // High above the volumes, which the tests place at height 0 or below.
    static constexpr Vector3 AWAY{0, 50, 0};

    // Begin is separate from SetUp so that a test can start over after resetting the engine.
    void SetUp() override {
        ProfileFixture::SetUp();
        Begin();
    }
    // A fresh challenge: the level entered, its stage and fails reset.
    void Begin() {
        Engine::Audio::SetHeadless(true);
        game = MakeGameState();
        game->ResetBallLevel();
        game->state = Types::State::ZurezorChallenge;
        logs = Testing::AddAnalytics(*GameObject::Create("Analytics"));
    }

    // A ball as its template makes it, floating free of gravity away from every volume.
    BallSpawnBehavior* MakeBall(float mass = 1) {
        // Created inactive and switched on at the end, so the ball's behaviour starts with its
        // collider and body already in place.
        GameObject* go = GameObject::Create("Ball", nullptr, false);
        go->SetTag("Player");
        go->transform().SetPosition(AWAY);
        go->AddComponent<Engine::SphereCollider>(0.5f);
        auto* body = go->AddComponent<Engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetMass(mass);
        auto* ball = go->AddComponent<BallSpawnBehavior>();
        go->SetActive(true);
        return ball;
    }

    // Builds a trigger box with the component under test and returns it still inactive. The caller
    // sets the component's fields first and activates it afterwards, so it never starts with
    // fields half set.
    template <class T>
    T* Volume(Vector3 at, Quaternion rotation = Quaternion::Identity()) {
        GameObject* go = GameObject::Create("Volume", nullptr, false);
        go->transform().SetPositionAndRotation(at, rotation);
        go->AddComponent<Engine::BoxCollider>(Vector3{2, 2, 2})->SetIsTrigger(true);
        auto* component = go->AddComponent<T>();
        return component;
    }
    BallLevel::BallLevelCheckpoint* Checkpoint(ZurezorLevelStage stage, Vector3 at,
                                               Quaternion rotation = Quaternion::Identity()) {
        auto* checkpoint = Volume<BallLevel::BallLevelCheckpoint>(at, rotation);
        checkpoint->Stage = stage;
        checkpoint->gameObject().SetActive(true);
        return checkpoint;
    }

    // The ball rolls into the volume at `at`, and back out to where it floats.
    static void Enter(BallSpawnBehavior& ball, Vector3 at) {
        // The position is set directly, with no rolling in between; the frame that follows is what
        // lets the trigger notice the ball.
        ball.transform().SetPosition(at);
        Frames(1);
    }
    // Needed between two visits to the same volume, since a ball that stays inside does not enter
    // again.
    static void Leave(BallSpawnBehavior& ball) {
        ball.transform().SetPosition(AWAY);
        Frames(1);
    }
    static void Frames(int count) { Step(count, STEP); }

    // One line for each event in the form "name param=value", so the whole log can be compared at
    // once.
    std::vector<std::string> Analytics() const {
        std::vector<std::string> texts;
        for (const auto& e : logs->Events()) texts.push_back(e.name + " " + e.param + "=" + e.value);
        return texts;
    }

    // Plain pointers to components that live in the engine's world. Begin sets them anew; after a
    // reset the old ones must not be used.
    Core::GameState* game = nullptr;
    External::LogsController* logs = nullptr;
};

TEST_F(BallLevelTest, StagesCountOnlyForwardAndEachNewOneIsLoggedAndChimed) {
    struct Entry {
        ZurezorLevelStage entered;
        ZurezorLevelStage reached;  // afterwards
        bool counted;
    };
    // The entries run in order on one game, so each starts from the stage the one before it
    // reached. Moving a row changes what the rows after it must expect.
    const Entry entries[] = {
        {ZurezorLevelStage::Stage1, ZurezorLevelStage::Stage1, false},  // the start is already reached
        {ZurezorLevelStage::Stage3, ZurezorLevelStage::Stage3, true},   // Stage2 skipped
        {ZurezorLevelStage::Stage2, ZurezorLevelStage::Stage3, false},
        {ZurezorLevelStage::Stage3, ZurezorLevelStage::Stage3, false},  // once per climb
        {ZurezorLevelStage::Stage4, ZurezorLevelStage::Stage4, true},
        {ZurezorLevelStage::Stage15, ZurezorLevelStage::Stage15, true},
    };
    BallSpawnBehavior* ball = MakeBall();
    GameObject* chime = GameObject::Create("GoalSound", nullptr, false);
    auto* source = chime->AddComponent<Engine::AudioSource>();
    // 8000 samples at 8000 a second last one second, far longer than the two frames of 0.02 s
    // between the entry and the check, so a chime that started is still playing then.
    source->SetClip(Engine::AudioClip::Create("goal", 1, 8000, std::vector<int16_t>(8000)));
    chime->AddComponent<BallLevel::GoalSound>()->Source = Engine::Ref<Engine::AudioSource>(source);
    chime->SetActive(true);
    // A checkpoint stands at ten times the number of its stage, the same sum that Enter uses
    // below, and far enough from its neighbours that the ball touches one at a time.
    for (int s = 0; s <= 14; ++s) Checkpoint(static_cast<ZurezorLevelStage>(s), {10.0f * s, 0, 0});
    // Something else rolling in counts for nothing.
    GameObject* crate = GameObject::Create("Crate");
    crate->AddComponent<Engine::SphereCollider>(0.5f);
    crate->transform().SetPosition({40, 0, 0});
    // The crate already lies in a checkpoint's volume, and this frame gives that checkpoint the
    // chance to react. The stage must still be the first one.
    Frames(1);
    EXPECT_EQ(game->ZurezorLevelStage, ZurezorLevelStage::Stage1);

    std::vector<std::string> logged;
    for (const Entry& e : entries) {
        SCOPED_TRACE(std::string(Engine::ToString(e.entered)));
        // A new recorder for each entry, so its count covers this entry alone.
        Testing::BusRecorder bus(EventEmitter::OnBallCheckpoint);
        // Silences the chime of an earlier entry, which would otherwise still sound and make an
        // uncounted entry look chimed.
        source->Stop();
        Enter(*ball, {10.0f * static_cast<int>(e.entered), 0, 0});
        Leave(*ball);
        EXPECT_EQ(game->ZurezorLevelStage, e.reached);
        EXPECT_EQ(bus.Texts().size(), e.counted ? 1u : 0u);
        EXPECT_EQ(source->isPlaying(), e.counted);
        // The analytics log is never cleared, so the expected list grows with it and the full
        // history is compared each time.
        if (e.counted) logged.push_back("ball_level_stage name=" + std::string(Engine::ToString(e.entered)));
        EXPECT_EQ(Analytics(), logged);
    }
}

TEST_F(BallLevelTest, TheLastCheckpointCompletesTheChallengeAndGoesBackToTheBootScene) {
    int loaderBuilt = 0;
    // Stands in for the boot scene and counts how often it is built.
    Engine::SceneManager::Register("Loader", [&] { ++loaderBuilt; });
    BallSpawnBehavior* ball = MakeBall();
    Checkpoint(ZurezorLevelStage::Last, {0, 0, 0});
    // A stage before the last, so that reaching the end is a step forward and counts.
    game->ZurezorLevelStage = ZurezorLevelStage::Stage9;
    // What outlives the level, to be read once it is gone.
    Engine::DontDestroyOnLoad(&game->gameObject());
    // The scene change clears the level, and the checks below still read both the game state and
    // the log.
    Engine::DontDestroyOnLoad(&logs->gameObject());

    // There is no Leave here: the scene changes during this frame and takes the ball with it, so
    // the pointer must not be used afterwards.
    Enter(*ball, {0, 0, 0});

    EXPECT_EQ(loaderBuilt, 1);
    EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "Loader");
    EXPECT_FALSE(BallSpawnBehavior::Current()) << "the level is gone";
    EXPECT_EQ(game->ZurezorLevelStage, ZurezorLevelStage::Last);
    EXPECT_EQ(Core::CountersController::Get(Types::Counter::BallLevelComplete), 1);
    EXPECT_EQ(Analytics(), std::vector<std::string>{"ball_level_stage name=Last"});
}

TEST_F(BallLevelTest, AFallCountsOnceHoweverOftenTheBallBouncesOnTheVolumesEdge) {
    BallSpawnBehavior* ball = MakeBall();
    Checkpoint(ZurezorLevelStage::Stage1, {20, 0, 0});
    auto* fall = Volume<BallLevel::BallLevelFallTrigger>({0, -10, 0});
    fall->gameObject().SetActive(true);
    auto* other = Volume<BallLevel::BallLevelFallTrigger>({0, -20, 0});
    other->gameObject().SetActive(true);
    Testing::BusRecorder bus(EventEmitter::OnStateChange);

    // The ball really leaves after each bounce, so the volume sees three separate entries and must
    // count one.
    for (int bounce = 0; bounce < 3; ++bounce) {
        Enter(*ball, {0, -10, 0});
        Leave(*ball);
    }
    // The second volume is another component that has seen no fall yet. The count staying at 1
    // shows that a fall is remembered across volumes, not by each one for itself.
    Enter(*ball, {0, -20, 0});  // and on into a second volume below
    EXPECT_EQ(game->ZurezorChallengeFailsCount, 1);
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnStateChange(ZurezorFail)"});

    // The respawn also moves the ball to the checkpoint at x = 20, out of the second volume, and
    // the frame after it lets the physics take that in before the next fall.
    EventEmitter::EmitBallRespawn();  // put back on the course: the next fall is a new one
    Frames(1);
    Enter(*ball, {0, -10, 0});
    EXPECT_EQ(game->ZurezorChallengeFailsCount, 2);
    EXPECT_EQ(bus.Texts().size(), 2u);
}

TEST_F(BallLevelTest, ARespawnPutsTheBallStillAtTheCheckpointOfTheStageReachedOrTheLastOneBehindIt) {
    struct Case {
        const char* name;
        bool ballExists;
        ZurezorLevelStage reached;
        Vector3 at;  // where the ball ends up (AWAY: it stays)
        bool warns;
    };
    // A quarter turn that differs from the ball's own rotation, so the angle check shows that the
    // checkpoint's rotation was taken over.
    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    // In the third case the course has no checkpoint for Stage5. Stage2 is the nearest one behind
    // it, so the ball goes to z = 30 and a warning is logged; Stage7 at z = 60 lies ahead and must
    // not be used. The last case has no ball, and the event must pass without a warning.
    const Case cases[] = {
        {"the start", true, ZurezorLevelStage::Stage1, {0, 0, 0}, false},
        {"a stage with its checkpoint", true, ZurezorLevelStage::Stage2, {0, 0, 30}, false},
        {"a stage with none: the one behind it", true, ZurezorLevelStage::Stage5, {0, 0, 30}, true},
        {"before the ball exists", false, ZurezorLevelStage::Stage2, AWAY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty world, or checkpoints and balls of the case before would still
        // take part. Begin must follow, since the reset takes the game state and the log with it.
        ResetEngine();
        Begin();
        // Taken before the respawn and subtracted at the end, so warnings logged by earlier cases
        // don't count towards this one.
        const int warnings = Logged().Count("no checkpoint stands for Stage5");
        Checkpoint(ZurezorLevelStage::Stage1, {0, 0, 0}, turned);
        Checkpoint(ZurezorLevelStage::Stage2, {0, 0, 30}, turned);
        Checkpoint(ZurezorLevelStage::Stage7, {0, 0, 60}, turned);
        BallSpawnBehavior* ball = c.ballExists ? MakeBall() : nullptr;
        if (ball) {
            // Both motions are set to something other than zero so that the checks for a still
            // ball mean something.
            ball->Rigidbody->SetVelocity({3, 0, 4});
            ball->Rigidbody->SetAngularVelocity({1, 2, 3});
        }
        game->ZurezorLevelStage = c.reached;

        EventEmitter::EmitBallRespawn();

        EXPECT_EQ(game->ZurezorLevelStage, c.reached) << "a respawn never changes the stage";
        if (ball) {
            EXPECT_TRUE(Near(ball->transform().position(), c.at));
            EXPECT_LT(Quaternion::Angle(ball->transform().rotation(), turned), 0.1f);
            EXPECT_TRUE(Near(ball->Rigidbody->velocity(), Vector3::Zero()));
            EXPECT_TRUE(Near(ball->Rigidbody->angularVelocity(), Vector3::Zero()));
            // Speed left in the body shows after a step: (3,0,4) is 5 units a second and would
            // carry the ball 0.1 in 0.02 s.
            Frames(1);
            EXPECT_TRUE(Near(ball->transform().position(), c.at)) << "still after the next step";
        }
        EXPECT_EQ(Logged().Count("no checkpoint stands for Stage5") - warnings, c.warns ? 1 : 0);
    }
}

// The launcher has to clear the ball's motion before it pushes. With an entry of (-8,3,1), adding
// the push on top would give (-8,8,3) instead of (0,5,2).
TEST_F(BallLevelTest, ALauncherThrowsTheSameWhateverTheSpeedOnEntry) {
    for (Vector3 entry : {Vector3{0, 0, 0}, Vector3{0, 0, 5}, Vector3{-8, 3, 1}}) {
        SCOPED_TRACE(entry.z);
        // The mass is 2 so that the division by it shows: a force of (0,10,4) applied as an
        // impulse gives a velocity of (0,5,2).
        BallSpawnBehavior* ball = MakeBall(2);
        auto* launcher = Volume<BallLevel::BallLevelLauncher>({0, 0, 0});
        launcher->Force = {0, 10, 4};
        launcher->gameObject().SetActive(true);
        ball->Rigidbody->SetAngularVelocity({0, 5, 0});
        // Set while the ball is still away from the launcher, so this is the speed it has on
        // entry.
        ball->Rigidbody->SetVelocity(entry);

        Enter(*ball, {0, 0, 0});

        EXPECT_TRUE(Near(ball->Rigidbody->velocity(), {0, 5, 2}));
        EXPECT_TRUE(Near(ball->Rigidbody->angularVelocity(), Vector3::Zero()));
        // Ball and launcher are removed and a frame is run before the next pass, which puts a new
        // pair at the same places.
        Engine::Destroy(&ball->gameObject());
        Engine::Destroy(&launcher->gameObject());
        Frames(1);
    }
}

TEST_F(BallLevelTest, TheSpawnerPutsTheBallOnTheCourseATenthOfASecondLater) {
    // The spawner looks its ball up by this name, so the template is registered before the spawner
    // is activated. Gravity is off to keep the ball near the place where it appears.
    Engine::Templates::Register("TestBall", [](GameObject& root) {
        root.AddComponent<Engine::SphereCollider>(0.5f);
        root.AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
        root.AddComponent<BallSpawnBehavior>();
    });
    GameObject* go = GameObject::Create("Spawner", nullptr, false);
    go->transform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 45, 0));
    // The template's name is set while the object is inactive; the wait begins once it is
    // activated below.
    go->AddComponent<BallLevel::BallLevelSpawner>()->BallPrefab = "TestBall";
    EXPECT_EQ(BallSpawnBehavior::Current(), nullptr);
    go->SetActive(true);

    // Four frames are 0.08 s, just short of the tenth of a second, and two more make 0.12 s. The
    // test stays off the fifth frame, where rounding of the summed time could decide either way.
    Frames(4);
    EXPECT_EQ(BallSpawnBehavior::Current(), nullptr);
    Frames(2);
    BallSpawnBehavior* ball = BallSpawnBehavior::Current();
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(Near(ball->transform().position(), {1, 2, 3}, 0.05f));
    EXPECT_LT(Quaternion::Angle(ball->transform().rotation(), Quaternion::Euler(0, 45, 0)), 0.1f);
    // The template leaves this field alone, so the ball must have found its own body.
    EXPECT_EQ(ball->Rigidbody.Get(), ball->GetComponent<Engine::Rigidbody>());
}

}  // namespace
