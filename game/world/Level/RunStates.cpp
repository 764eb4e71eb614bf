#include "game/world/Level/RunStates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Registries/CharactersRegistry.h"
#include "game/online/External/LeaderboardController.h"
#include "game/progression/Battlepass/BattlepassController.h"
#include "game/progression/Stats/StatsListener.h"
#include "game/world/Level/BpRoomController.h"
#include "game/world/Level/Generator.h"
#include "game/world/Level/LevelController.h"
#include "game/world/Level/LightController.h"
#include "game/world/Pools/ItemsPool.h"

namespace Level {

using Core::CoreReducer;
using Types::State;

namespace {

constexpr const char* RIDE_TIMER = "room";
// The upload's outcome is shown this long before the statistics, seconds.
constexpr float SUBMIT_SHOW_TIME = 1.0f;

Core::GameState& Game() { return *Core::GameState::Current(); }
void LogEvent(std::string_view key) { Core::IAnalytics::Current().LogEvent(key); }

// What one machine keeps of the ride it runs: the floor controller taken when the ride started.
struct Ride {
    Engine::Ref<LevelController> level;
};

// The ride of each machine that started with these states; entries of machines gone are dropped
// as new ones start.
std::vector<std::pair<Engine::Ref<CoreReducer>, std::shared_ptr<Ride>>>& Rides() {
    static std::vector<std::pair<Engine::Ref<CoreReducer>, std::shared_ptr<Ride>>> rides;
    return rides;
}

Ride* RideOf(const CoreReducer& machine) {
    for (const auto& [owner, ride] : Rides()) {
        if (owner.Get() == &machine) return ride.get();
    }
    return nullptr;
}

// The component on the scene object `machine` holds under `name`, or null.
template <class T>
T* SceneComponent(const CoreReducer& machine, const char* name) {
    const auto found = machine.SceneObjects.find(name);
    if (found == machine.SceneObjects.end() || !found->second.IsAlive()) return nullptr;
    return found->second->GetComponent<T>();
}

void StartRide(CoreReducer& machine, Ride& ride) {
    auto* rooms = SceneComponent<BpRoomController>(machine, RunStates::BP_ROOM_CONTROLLER);
    if (!rooms) {
        Engine::Log::Error("BpSpInit: the state machine on '" + machine.name() + "' holds no " +
                           RunStates::BP_ROOM_CONTROLLER + " under SceneObjects, so no ride can start; set one");
        return;
    }
    const Types::BpRoomName room = Game().BpRoom;
    // A room without a floor of its own (the ball challenge) leads to its state, and nothing else happens.
    if (!rooms->HasController(room)) {
        machine.SetNextState(rooms->GetState(room));
        return;
    }
    Core::IAnalytics::Current().LogEvent("sp_enter");
    Common::Timestamp::MarkStart(RIDE_TIMER);
    ride.level = rooms->GetController(room);

    CoreReducer* owner = &machine;
    // Each job acts on the controller taken now; one gone by its turn (the scene replaced) is skipped.
    const auto level = ride.level;
    Common::Jobs::Add(owner, [] { CoreReducer::Render(Types::UIName::Loading); });
    Common::Jobs::Add(owner, [] {
        Game().Reset();
        Game().SetSpSessionsCount(Game().SpSessionsCount() + 1);
    });
    Common::Jobs::Add(owner, [owner] { owner->MakePart(RunStates::ELEVATOR, State::BpSpInit); });
    Common::Jobs::Add(owner, [level] {
        if (level.IsAlive()) level->Init();
    });
    Common::Jobs::Add(owner, [level] {
        if (level.IsAlive()) level->SpawnCharacter(Game().Character, 0);
    });
    Common::Jobs::Add(owner, [] { Core::EventEmitter::EmitStateChange(State::Play); });
}

// A floor that will not stand: the ride cannot go on, and what it gathered but did not bank is lost,
// as the lost-oil screen then shows.
void AbandonRide(const std::string& why) {
    Engine::Log::Error("NextRoom: " + why + "; the ride ends and its unbanked oil is lost");
    Game().LoseOil();
    Core::EventEmitter::EmitStateChange(State::LoseOil);
}

void NextFloor(CoreReducer& machine, const Ride& ride) {
    const Engine::Ref<LevelController> level = ride.level;
    if (!level.IsAlive()) {
        // The development key outside a ride: there is no floor to move on from, so the run is left as
        // it is and the game stays where it was.
        const State from = Game().state;
        Engine::Log::Warning("NextRoom: no ride is being played, so there is no next floor; back to " +
                             std::string(Engine::ToString(from)));
        if (from != State::None) machine.SetNextState(from);
        return;
    }
    Game().RoomIndex += 1;
    Game().ResetPartial();
    CoreReducer* owner = &machine;
    machine.AfterFrames({
        [level] {
            Core::EventEmitter::EmitFloorChanged();
            if (level.IsAlive()) level->Cleanup();
        },
        [] {
            Game().IsLightOn = true;
            Core::EventEmitter::EmitLightToggle();
        },
        [owner, level] {
            if (!level.IsAlive()) {
                AbandonRide("the floor's controller went before the floor was started");
                return;
            }
            level->Init();
            // Real time, so that a paused game does not hold the watchdog while the floor's jobs run.
            const double deadline = Engine::Time::unscaledTimeAsDouble() + RunStates::FLOOR_WAIT_LIMIT;
            const auto done = [level, deadline] {
                return !level.IsAlive() || level->IsInit() || Engine::Time::unscaledTimeAsDouble() >= deadline;
            };
            owner->StartRoutine(Common::Coroutines::After(done, [level] {
                if (!level.IsAlive()) {
                    AbandonRide("the floor's controller went while the floor was being built");
                } else if (!level->IsInit()) {
                    AbandonRide(Engine::Format("floor {0} was not ready after {1} s", Game().RoomIndex + 1,
                                               RunStates::FLOOR_WAIT_LIMIT));
                } else {
                    Core::EventEmitter::EmitDoorOpen();
                    Core::EventEmitter::EmitStateChange(State::Play);
                }
            }));
        },
    });
}

// The player character was deactivated by the hit that killed it; respawning brings it back.
void Revive(CoreReducer& machine) {
    machine.SetNextState(State::Play);
    Registries::CharactersRegistry* registry = Registries::CharactersRegistry::Current().Get();
    Engine::GameObject* character = nullptr;
    if (registry && !registry->Characters.empty()) character = registry->Characters.front().Get();
    if (!character) {
        Engine::Log::Warning(
            "Revive: no character is registered in CharactersRegistry, so none comes back; "
            "play goes on without one");
        return;
    }
    character->SetActive(true);
}

void Cards() {
    // Back from the shop the hand already drawn stays.
    if (Game().state == State::Play) {
        Core::EventEmitter::EmitRemoveOneTimeCards();
        Core::EventEmitter::EmitCardsDraw();
    }
    CoreReducer::Render(Types::UIName::Cards);
}

void CheckScore(CoreReducer& machine) {
    Engine::Log::Info(Engine::Format("TIMER room {0:F2}", Common::Timestamp::MarkEnd(RIDE_TIMER)));
    CoreReducer* owner = &machine;
    Common::Jobs::Add(owner, [] { CoreReducer::Render(Types::UIName::Loading); });
    Common::Jobs::Add(owner, [] {
        const auto handle = [](bool hasScoreboard) {
            Game().HasScoreboard = hasScoreboard;
            Core::EventEmitter::EmitStateChange(State::Stats);
        };
        External::LeaderboardController* board = External::LeaderboardController::Current();
        if (!board) {
            // Without the service there is no board to show, and the run still reaches its statistics.
            Engine::Log::Warning("ScoreboardInit: no LeaderboardController is running; the run has no board");
            handle(false);
            return;
        }
        board->ProcessScore(Game().RoomIndex + 1, Common::Timestamp::Get(), handle);
    });
}

void SubmitScore(CoreReducer& machine) {
    CoreReducer::Render(Types::UIName::ScoreboardSubmit);
    const Engine::Ref<CoreReducer> owner(&machine);
    const auto reported = [owner](bool success) {
        Core::EventEmitter::EmitScoreSubmitChange(success ? Types::ScoreSubmitState::Success
                                                          : Types::ScoreSubmitState::Fail);
        const auto onward = [success] {
            LogEvent(success ? "score_submit_success" : "score_submit_fail");
            // Only an upload that landed counts: after a failed one the statistics offer it again.
            Game().HasSubmit = success;
            Core::EventEmitter::EmitStateChange(State::Stats);
        };
        if (owner.IsAlive()) {
            owner->StartRoutine(Common::Coroutines::WithDelay(onward, SUBMIT_SHOW_TIME));
        }
    };
    External::LeaderboardController* board = External::LeaderboardController::Current();
    if (!board) {
        Engine::Log::Warning("ScoreboardSubmit: no LeaderboardController is running; the upload fails");
        reported(false);
        return;
    }
    board->UploadScoreWithEntry(Game().ScoreboardName, Game().RoomIndex + 1, reported);
}

void ShowStats(CoreReducer& machine) {
    RunStates::Cleanup(machine);
    if (Stats::StatsListener* stats = Stats::StatsListener::Current()) stats->Flush();
    // The run's experience is granted once, as the run ends: coming back from the leaderboard's
    // screens (an upload done or failed) would pay the same oil again.
    const Types::State from = Game().state;
    if (from != State::Scoreboard && from != State::ScoreboardAuth && from != State::ScoreboardSubmit) {
        Battlepass::BattlepassController::SetExp();
    }
    Core::EventEmitter::EmitSound(Types::SClip::Flute);
    CoreReducer::Render(Types::UIName::Stats);
}

// The two ends of a single-player ride: the floor goes, then the screen that counts its oil.
void EndRide(CoreReducer& machine, std::string_view event, Types::UIName screen) {
    RunStates::Cleanup(machine);
    LogEvent(event);
    CoreReducer::Render(screen);
}

// The actions belong to `reducer`, so the reference they hold lives as long as they do.
void Fill(CoreReducer& reducer) {
    auto& rides = Rides();
    std::erase_if(rides, [](const auto& entry) { return !entry.first; });
    auto ride = std::make_shared<Ride>();
    rides.emplace_back(&reducer, ride);
    CoreReducer* machine = &reducer;

    reducer.OnEnter(State::BpSpInit, [machine, ride] { StartRide(*machine, *ride); });
    reducer.OnEnter(State::NextRoom, [machine, ride] { NextFloor(*machine, *ride); });
    reducer.OnEnter(State::Revive, [machine] { Revive(*machine); });
    reducer.OnEnter(State::Vending, [machine] {
        LogEvent("vending");
        Game().PreviewItem = Types::Items::Beans;
        CoreReducer::Render(Types::UIName::Vending);
        machine->SetSceneObjectActive(RunStates::VENDING_SCENE, true);
    });
    reducer.OnExit(State::Vending, [machine] { machine->SetSceneObjectActive(RunStates::VENDING_SCENE, false); });
    reducer.OnEnter(State::Cards, Cards);
    reducer.OnEnter(State::SaveOil, [machine] { EndRide(*machine, "save_oil", Types::UIName::SaveOil); });
    reducer.OnEnter(State::LoseOil, [machine] { EndRide(*machine, "lose_oil", Types::UIName::LoseOil); });
    reducer.OnEnter(State::ScoreboardInit, [machine] { CheckScore(*machine); });
    reducer.OnEnter(State::ScoreboardSubmit, [machine] { SubmitScore(*machine); });
    reducer.OnEnter(State::Stats, [machine] { ShowStats(*machine); });
}

}  // namespace

void RunStates::Register() { CoreReducer::RegisterStates("run", Fill); }

void RunStates::CleanupPartial(CoreReducer& machine) {
    if (auto* generator = SceneComponent<Generator>(machine, FLOOR_GENERATOR)) generator->Cleanup();
    const Ride* ride = RideOf(machine);
    if (ride && ride->level.IsAlive()) ride->level->Cleanup();
    Game().IsLightOn = true;
    if (LightController* light = LightController::Current()) light->ResetLight();
    if (Pools::ItemsPool* items = Pools::ItemsPool::Current()) items->ClearAll();
}

void RunStates::Cleanup(CoreReducer& machine) {
    CleanupPartial(machine);
    machine.DestroyPart(ELEVATOR);
    Ride* ride = RideOf(machine);
    if (!ride) return;
    if (ride->level.IsAlive()) ride->level->CleanupCharacter();
    // The ride is over: a later request for the next floor finds none to move on from.
    ride->level.Reset();
}

}  // namespace Level
