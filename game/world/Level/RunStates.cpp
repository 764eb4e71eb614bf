#include "game/world/Level/RunStates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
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

Core::GameState& Game() { return *Core::GameState::Current(); }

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

void NextFloor(CoreReducer& machine, const Ride& ride) {
    Game().RoomIndex += 1;
    Game().ResetPartial();
    const Engine::Ref<LevelController> level = ride.level;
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
            const auto ready = [] {
                Core::EventEmitter::EmitDoorOpen();
                Core::EventEmitter::EmitStateChange(State::Play);
            };
            if (!level.IsAlive()) {
                // No floor to wait for: a ride that never took a controller goes straight back to play.
                ready();
                return;
            }
            level->Init();
            // Waits as long as the floor is being built; a floor never finishes only when its controller
            // goes, and then the wait ends with it.
            owner->StartRoutine(Common::Coroutines::After([level] { return !level.IsAlive() || level->IsInit(); },
                                                          [level, ready] {
                                                              if (level.IsAlive()) ready();
                                                          }));
        },
    });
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
    const Ride* ride = RideOf(machine);
    if (ride && ride->level.IsAlive()) ride->level->CleanupCharacter();
}

}  // namespace Level
