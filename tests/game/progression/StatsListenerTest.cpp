// The run's statistics: what the recorder counts from the bus and from the time spent in each
// state, what the flush on entering the statistics writes, and the one recorder kept across scene
// loads, so a run played over several scenes adds up in one place.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Stats/StatsController.h"
#include "game/progression/Stats/StatsListener.h"
#include "tests/game/core/ProfileTestSupport.h"

using Core::EventEmitter;
using Engine::GameObject;
using Stats::StatsController;
using Stats::StatsListener;
using Types::State;
using Key = Types::Stats;

namespace {

// The game state is made before the recorder, and one step is run before a test begins, so the
// recorder is already live when the first time or event reaches it.
class StatsListenerTest : public Testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        gameState = MakeGameState();
        recorder = GameObject::Create("StatsListener")->AddComponent<StatsListener>();
        Step();
    }

    // `seconds` of fixed steps with `state` recorded as the current one.
    void PlayIn(State state, float seconds) {
        // The state is written straight to the field, so no state change goes over the bus. Adding
        // 0.5 before the cast rounds to the nearest step: with a 0.02 s step, 0.9 s gives 45 steps
        // even if the division lands a hair below 45.
        gameState->state = state;
        const float step = Engine::Time::fixedDeltaTime();
        Step(static_cast<int>(seconds / step + 0.5f), step);
    }

    Core::GameState* gameState = nullptr;
    StatsListener* recorder = nullptr;
};

}  // namespace

TEST_F(StatsListenerTest, OnlyPlayMachinesAndTheTutorialLevelCountAsPlayTime) {
    struct Case {
        State state;
        bool counts;
    };
    // A single recorder serves all the cases, which works because each flush starts the time
    // again. The half second in 10.5 is cut off by the flush and keeps the summed steps well clear
    // of a whole second.
    const Case cases[] = {
        {State::Play, true},   {State::Machine, true},  {State::TutorialV3, true}, {State::Death, false},
        {State::Win, false},   {State::Menu, false},    {State::Cards, false},     {State::Vending, false},
        {State::Lobby, false}, {State::SaveOil, false}, {State::Stats, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Engine::ToString(c.state)));
        PlayIn(c.state, 10.5f);
        recorder->Flush();
        // Death follows a case that wrote 10, so its expected 0 also shows that a flush overwrites
        // the stored play time and does not add to it.
        EXPECT_EQ(StatsController::Get(Key::Playtime), c.counts ? 10 : 0);
    }
}

TEST_F(StatsListenerTest, FlushWritesThePlayTimeTruncatedTheFloorAndTheOilAndStartsTheTimeAgain) {
    // The 60, 5 and 0.9 seconds count and the two spells of 30 do not. The parts are added up
    // before the fraction is dropped, and rounding would give 66.
    PlayIn(State::Play, 60.0f);
    PlayIn(State::Death, 30.0f);
    PlayIn(State::Machine, 5.0f);
    PlayIn(State::Win, 30.0f);
    PlayIn(State::TutorialV3, 0.9f);
    // RoomIndex starts at zero and the floor written is one higher: index 0 gives floor 1, and
    // index 2 further down gives floor 3.
    gameState->RoomIndex = 0;
    gameState->UnsafeOil = 140;
    recorder->Flush();
    EXPECT_EQ(StatsController::Get(Key::Playtime), 65);  // 65.9 s
    EXPECT_EQ(StatsController::Get(Key::Floors), 1);
    EXPECT_EQ(StatsController::Get(Key::NeuthCollected), 140);

    gameState->RoomIndex = 2;
    // No time passes between the two flushes, so the second one writes 0 over the 65.
    recorder->Flush();
    EXPECT_EQ(StatsController::Get(Key::Playtime), 0);
    EXPECT_EQ(StatsController::Get(Key::Floors), 3);
}

TEST_F(StatsListenerTest, MachinesMindAndItemsAreCountedFromTheBusAndOilPickupsAreNot) {
    for (Key key : Engine::EnumNames<Key>::Values()) EXPECT_EQ(StatsController::Get(key), 0) << "a fresh run";

    EventEmitter::EmitMachineFinish();
    EventEmitter::EmitMachineFinish();
    EventEmitter::EmitPickup(Types::Pickup::Mind, 5);
    // The oil between the two Mind pickups must not leak into their sum: 5 + 3 = 8. NeuthCollected
    // stays 0 here because the flush fills it from UnsafeOil, not from pickups.
    EventEmitter::EmitPickup(Types::Pickup::Oil, 40);
    EventEmitter::EmitPickup(Types::Pickup::Mind, 3);
    EventEmitter::EmitTryIncItemCollectedCounter(Types::Items::Beans);
    EventEmitter::EmitTryIncItemCollectedCounter(Types::Items::Banana);
    // The second Beans counts again: the total is of items picked up, not of different kinds.
    EventEmitter::EmitTryIncItemCollectedCounter(Types::Items::Beans);
    EXPECT_EQ(StatsController::Get(Key::MachinesCompleted), 2);
    EXPECT_EQ(StatsController::Get(Key::MindCollected), 8);
    EXPECT_EQ(StatsController::Get(Key::ItemsCollected), 3);
    EXPECT_EQ(StatsController::Get(Key::NeuthCollected), 0);

    // The flush writes its own three and leaves the counted ones.
    recorder->Flush();
    EXPECT_EQ(StatsController::Get(Key::MachinesCompleted), 2);
    EXPECT_EQ(StatsController::Get(Key::MindCollected), 8);

    // A new run starts from nothing.
    gameState->Reset();
    EXPECT_EQ(StatsController::Get(Key::MindCollected), 0);

    // A disabled recorder does not count.
    recorder->SetEnabled(false);
    EventEmitter::EmitMachineFinish();
    EXPECT_EQ(StatsController::Get(Key::MachinesCompleted), 0);
}

TEST_F(StatsListenerTest, OneRecorderCountsAcrossSceneLoadsAndACopyInTheNextSceneNeitherReplacesNorDoublesIt) {
    Engine::SceneManager::Register("Next", [] { GameObject::Create("StatsListener")->AddComponent<StatsListener>(); });
    PlayIn(State::Play, 20.0f);
    EventEmitter::EmitMachineFinish();
    Engine::SceneManager::LoadScene("Next");
    Step();
    // This has to be an ASSERT: the rest of the test works through the recorder pointer, which
    // would dangle if the load had destroyed the first recorder.
    ASSERT_EQ(StatsListener::Current(), recorder);
    EXPECT_EQ(Engine::World::Current().FindObjectsOfType<StatsListener>().size(), 1u) << "the copy destroyed itself";

    PlayIn(State::Play, 10.0f);
    EventEmitter::EmitMachineFinish();
    EventEmitter::EmitPickup(Types::Pickup::Mind, 4);
    // There was no flush before the load, so the 30 is the 20 seconds from the first scene plus
    // the 10 from the second.
    recorder->Flush();
    EXPECT_EQ(StatsController::Get(Key::Playtime), 30);
    EXPECT_EQ(StatsController::Get(Key::MachinesCompleted), 2) << "counted once per machine, not by the copy too";
    EXPECT_EQ(StatsController::Get(Key::MindCollected), 4);
}

// A plain TEST without the fixture, so no game state is made. The counts live in the game state,
// which is why the writes have nowhere to go.
TEST(StatsControllerTest, WithoutAGameStateReadsAreZeroAndWritesDoNothing) {
    StatsController::Inc(Key::Floors, 3);
    StatsController::Set(Key::Floors, 3);
    EXPECT_EQ(StatsController::Get(Key::Floors), 0);
}
