// Moving between scenes and starting flows from volumes: the boot loader, the session exit, the
// lobby's trigger volumes, the delayed starts and the frame-rate meter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Metrics/FPSController.h"
#include "game/core/Triggers/BallTrigger.h"
#include "game/core/Triggers/EnableWithDelay.h"
#include "game/core/Triggers/InitPlay.h"
#include "game/core/Triggers/MpTrigger.h"
#include "game/core/Triggers/SceneLoader.h"
#include "game/core/Triggers/SessionExit.h"
#include "game/core/Triggers/SpTrigger.h"
#include "game/core/Triggers/Trigger.h"
#include "game/online/External/CoreServices.h"
#include "game/online/External/LogsController.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/LogRecorder.h"

using Core::EventEmitter;
using Core::GameState;
using Engine::GameObject;
using Engine::SceneManager;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class ScenesAndTriggersTest : public Testing::ProfileFixture {
protected:
    // Scenes that only say they were built.
    void RegisterScenes(std::vector<std::string> names) {
        for (const std::string& name : names) {
            // The builder runs later, when the scene loads, so it keeps its own copy of the name.
            SceneManager::Register(name, [this, name] { built.push_back(name); });
        }
        // The main scene is also asked for by key, so the key is registered along with the names.
        SceneManager::RegisterKey("Main", "Main");
    }

    std::vector<std::string> built;
};

}  // namespace

TEST_F(ScenesAndTriggersTest, BootSceneLoadsTheMainSceneByKeyAtTheEndOfTheNextFrame) {
    SceneManager::Register("Loader", [] { GameObject::Create("Loader")->AddComponent<Triggers::SceneLoader>(); });
    RegisterScenes({"Main"});
    // Builds the loader scene at once, so the steps below count only the loader's own request.
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Loader"));
    Step();  // the loader starts and asks for the main scene
    // The first step only places the request; the scene changes in the second.
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Loader");
    Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
    EXPECT_THAT(built, ElementsAre("Main"));
}

TEST_F(ScenesAndTriggersTest, SessionExitLoadsTheMainSceneOnceHoweverManyExitsArrive) {
    SceneManager::Register("Multiplayer", [] { GameObject::Create("Exit")->AddComponent<Triggers::SessionExit>(); });
    RegisterScenes({"Main"});
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Multiplayer"));
    Testing::LogRecorder log;
    // Lines that are exactly the handler's trace, at any level.
    auto handled = [&log] { return std::ranges::count(log.Lines(Engine::LogLevel::Info), "HandleSessionExit"); };
    // The immediate load above may be in the count already, so only the difference is compared.
    const int loadsBefore = SceneManager::LoadCount();

    // A return exit, then the shutdown it causes, then a disconnect, all before the load completes.
    EventEmitter::EmitSessionExit();
    EventEmitter::EmitSessionExit();
    EventEmitter::EmitSessionExit();
    Step(3);
    EXPECT_EQ(handled(), 3);
    // All three exits reached the handler, but they led to a single load.
    EXPECT_EQ(SceneManager::LoadCount(), loadsBefore + 1);
    EXPECT_THAT(built, ElementsAre("Main"));

    // The online scene is gone and with it the listener.
    EventEmitter::EmitSessionExit();
    // The handler's count stays at 3 because its object went away with the old scene.
    Step(3);
    EXPECT_EQ(handled(), 3);
    EXPECT_FALSE(EventEmitter::OnSessionExit.HasListeners());
}

TEST_F(ScenesAndTriggersTest, VolumesReactOnlyToThePlayerAndLogBeforeTheyRequest) {
    // The two ball volumes use the same component and differ only in whether the character is
    // unlocked in the GameState.
    enum class Volume { Mp, Sp, BallLocked, BallUnlocked, Story };
    struct Case {
        Volume volume;
        const char* tag;
        std::vector<std::string> journal;  // analytics events and bus events, in order
        const char* scene;                 // the active scene two frames later
    };
    const std::vector<std::string> nothing;
    // The first five rows are the player in each volume; the rest are other visitors that must
    // cause nothing. "PlayerDowned" begins with "Player", so it also shows that the whole tag has
    // to match.
    const Case cases[] = {
        {Volume::Mp, "Player", {"mp_enter", "OnStateChange(MultiplayerInit)"}, "Lobby"},
        {Volume::Sp, "Player", {"sp_enter", "OnStateChange(SpInit)"}, "Lobby"},
        {Volume::BallLocked, "Player", nothing, "Lobby"},
        {Volume::BallUnlocked, "Player", nothing, "BallLevel"},
        {Volume::Story, "Player", {"OnTrigger(PrologueFinish)"}, "Lobby"},
        {Volume::Mp, "PlayerDowned", nothing, "Lobby"},
        {Volume::Sp, "Untagged", nothing, "Lobby"},
        {Volume::BallUnlocked, "Item", nothing, "Lobby"},
        {Volume::Story, "Interactable", nothing, "Lobby"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("volume ") + std::to_string(static_cast<int>(c.volume)) + ", tag " + c.tag);
        ResetEngine();
        // The volumes log through the core's analytics interface, which the online layer fills.
        External::CoreServices::Register();
        built.clear();
        RegisterScenes({"Lobby", "BallLevel"});
        ASSERT_TRUE(SceneManager::LoadSceneImmediate("Lobby"));
        GameState* gameState = MakeGameState();
        // The locked cases need the entry to be absent, so it is erased first and added only for
        // the unlocked one.
        gameState->CharactersUnlocked.erase("Ballie");
        if (c.volume == Volume::BallUnlocked) gameState->CharactersUnlocked["Ballie"] = true;
        // Stage 2 and 3 fails differ from what the ball level must start with, so the reset can be
        // seen at the end.
        gameState->ZurezorLevelStage = Types::ZurezorLevelStage::Stage2;
        gameState->ZurezorChallengeFailsCount = 3;
        // The funnel goes with its scene when the ball level replaces it.
        Engine::Ref<External::LogsController> logs =
            GameObject::Create("Logs")->AddComponent<External::LogsController>();

        // Analytics events are taken into the journal as each bus event arrives, so the journal
        // shows which came first.
        std::vector<std::string> journal;
        // Index of the first analytics event not yet copied, so that each one enters the journal
        // once.
        size_t logged = 0;
        // Called at the start of each bus listener and once after the steps. If a volume logs
        // "mp_enter" and then requests the state, the listener copies "mp_enter" before adding its
        // own line; had it logged after the request, the order would be reversed. The check on
        // logs covers the ball level, where the funnel is destroyed with the lobby.
        auto takeLogs = [&] {
            if (!logs) return;
            for (; logged < logs->Events().size(); ++logged) journal.push_back(logs->Events()[logged].name);
        };
        // One id serves both events, and the same id removes both listeners below.
        const auto id = Engine::ListenerId::Keyed(&journal, 0);
        EventEmitter::OnStateChange.Add(id, [&](Types::State state) {
            takeLogs();
            journal.push_back("OnStateChange(" + std::string(Engine::ToString(state)) + ")");
        });
        EventEmitter::OnTrigger.Add(id, [&](Types::Trigger trigger) {
            takeLogs();
            journal.push_back("OnTrigger(" + std::string(Engine::ToString(trigger)) + ")");
        });

        GameObject* volume = GameObject::Create("Volume");
        volume->AddComponent<Engine::BoxCollider>(Engine::Vector3{2, 2, 2})->SetIsTrigger(true);
        switch (c.volume) {
            case Volume::Mp:
                volume->AddComponent<Triggers::MpTrigger>();
                break;
            case Volume::Sp:
                volume->AddComponent<Triggers::SpTrigger>();
                break;
            case Volume::BallLocked:
            case Volume::BallUnlocked:
                volume->AddComponent<Triggers::BallTrigger>();
                break;
            case Volume::Story:
                volume->AddComponent<Triggers::Trigger>()->Type = Types::Trigger::PrologueFinish;
                break;
        }
        // The visitor gets no position of its own, nor does the volume, so their boxes overlap
        // from the start and the entry needs no movement.
        GameObject* visitor = GameObject::Create("Visitor");
        visitor->SetTag(c.tag);
        visitor->AddComponent<Engine::BoxCollider>(Engine::Vector3{0.5f, 0.5f, 0.5f});

        // Each frame is as long as one physics step. The first can deliver the entry, and the
        // second gives a requested scene load time to finish.
        Step(2, Engine::Time::fixedDeltaTime());  // the physics step delivers the entry
        takeLogs();
        // The listeners hold references to this case's journal and counter, so they must go before
        // those do.
        EventEmitter::OnStateChange.Remove(id);
        EventEmitter::OnTrigger.Remove(id);
        EXPECT_EQ(journal, c.journal);
        EXPECT_EQ(SceneManager::ActiveSceneName(), c.scene);
        if (std::string(c.scene) == "BallLevel") {
            // The ball level starts from its first stage.
            EXPECT_EQ(GameState::Current()->ZurezorLevelStage, Types::ZurezorLevelStage::Stage1);
            EXPECT_EQ(GameState::Current()->ZurezorChallengeFailsCount, 0);
        }
    }
}

TEST_F(ScenesAndTriggersTest, DelayedStartsWaitATenthOfASecondOfScaledTime) {
    Testing::BusRecorder bus(EventEmitter::OnStateChange);
    // These objects are created inactive, so the components can be set up before they start; the
    // delay begins when the starter is activated.
    GameObject* target = GameObject::Create("Target", nullptr, false);
    GameObject* starter = GameObject::Create("Starter", nullptr, false);
    starter->AddComponent<Triggers::EnableWithDelay>()->Target = target;
    starter->AddComponent<Triggers::InitPlay>();
    GameObject* orphan = GameObject::Create("Orphan", nullptr, false);
    orphan->AddComponent<Triggers::EnableWithDelay>();  // no target: nothing to activate
    starter->SetActive(true);
    orphan->SetActive(true);

    Engine::Time::SetTimeScale(0);
    // Twenty frames of 0.05 are a full second, ten times the delay, but none of it counts at time
    // scale 0.
    Step(20, 0.05);  // frozen time never reaches the delay
    EXPECT_FALSE(target->activeSelf());
    EXPECT_THAT(bus.Texts(), IsEmpty());

    Engine::Time::SetTimeScale(1);
    // Only 0.05 of scaled time has passed, half of the delay.
    Step(1, 0.05);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_THAT(bus.Texts(), IsEmpty());
    // Brings the total to 0.15, clearly past a tenth, so the result does not hang on a rounding at
    // exactly 0.1.
    Step(2, 0.05);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_THAT(bus.Texts(), ElementsAre("OnStateChange(Play)"));
    // Half a second more shows that the start is requested once and not repeated.
    Step(10, 0.05);
    EXPECT_THAT(bus.Texts(), ElementsAre("OnStateChange(Play)"));
}

TEST_F(ScenesAndTriggersTest, FrameRateIsTheMeanRateOverTheLastWindowOfFrames) {
    struct Phase {
        int frames;
        double seconds;  // each frame's length
    };
    struct Case {
        const char* label;
        int windowSize;
        std::vector<Phase> phases;
        float fps;
    };
    // The reading is the number of frames divided by their total time, not the average of the
    // single rates. Half and half leaves 50 frames of 1/60 and 50 of 1/30 in the window: 100
    // frames in 2.5 seconds, or 40, where averaging the rates would give 45. In the small window,
    // two of 1/60 and two of 1/20 take 0.133 seconds, which gives 30. Frames of no length must
    // read 0 instead of dividing by zero.
    const Case cases[] = {
        {"a full window at 60", 100, {{100, 1.0 / 60}}, 60.0f},
        {"a second full window replaces the first", 100, {{100, 1.0 / 60}, {100, 1.0 / 30}}, 30.0f},
        {"a part-filled window averages what it has", 100, {{10, 1.0 / 30}}, 30.0f},
        {"half and half in the ring", 100, {{150, 1.0 / 60}, {50, 1.0 / 30}}, 40.0f},
        {"a small window forgets quickly", 4, {{4, 1.0 / 60}, {2, 1.0 / 20}}, 30.0f},
        {"frames of no length", 100, {{3, 0.0}}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ResetEngine();
        // The reading is static, so a value no case expects is put in first; a meter that never
        // wrote would then fail.
        Metrics::FPSController::FPS = -1.0f;
        Metrics::FPSController::Enabled = true;
        GameObject* go = GameObject::Create("Meter", nullptr, false);
        // Set while the object is inactive, so the meter wakes with the size already in place.
        go->AddComponent<Metrics::FPSController>()->windowSize = c.windowSize;
        go->SetActive(true);
        for (const Phase& phase : c.phases) Step(phase.frames, phase.seconds);
        EXPECT_NEAR(Metrics::FPSController::FPS, c.fps, 1e-3);
    }
}

TEST_F(ScenesAndTriggersTest, SwitchedOffMeterKeepsItsLastReading) {
    Metrics::FPSController::Enabled = true;
    GameObject::Create("Meter")->AddComponent<Metrics::FPSController>();
    Step(100, 1.0 / 60);
    Metrics::FPSController::Enabled = false;
    // A meter that was still measuring would be pulled down towards 30 by these slower frames.
    Step(100, 1.0 / 30);
    EXPECT_NEAR(Metrics::FPSController::FPS, 60.0f, 1e-3);
    // The switch is static, so it is put back for the tests that follow.
    Metrics::FPSController::Enabled = true;
}

TEST_F(ScenesAndTriggersTest, MeterWithAnEmptyWindowIsReportedAndMeasuresSingleFrames) {
    Testing::LogRecorder log;
    Metrics::FPSController::Enabled = true;
    GameObject* go = GameObject::Create("Meter", nullptr, false);
    // Announced before SetActive, because the meter checks its window only once it wakes.
    ExpectLogError("FPSController on 'Meter': windowSize 0 averages no frame; using 1");
    go->AddComponent<Metrics::FPSController>()->windowSize = 0;
    go->SetActive(true);
    EXPECT_NE(log.Find(Engine::LogLevel::Error, "windowSize 0"), "");
    Step(5, 1.0 / 60);
    // With a window of one frame the last frame alone decides: 1/20 of a second reads 20. If all
    // six frames were averaged, the reading would be 45.
    Step(1, 1.0 / 20);
    EXPECT_NEAR(Metrics::FPSController::FPS, 20.0f, 1e-3);
}
