/*
 * Makes the private session key when the state machine enters MultiplayerGenerateKey. The entry
 * action shows the loading screen and runs the region search as a routine on the reducer; one of
 * two callbacks then stores the key and moves on, or ends the ride.
 */
#include "game/online/Multiplayer/SessionStates.h"

#include <string>

#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/online/Common/RegionSelector.h"
#include "game/online/Common/SessionKey.h"
#include "game/online/Multiplayer/SessionRunner.h"

namespace Multiplayer {

using Core::CoreReducer;
using Types::State;

namespace {

// Both callbacks ask this first, since the player may have moved on during the search. A true
// answer also proves that GameState::Current is not null.
bool StillGeneratingKey() {
    const Core::GameState* game = Core::GameState::Current();
    return game && game->state == State::MultiplayerGenerateKey;
}

void GenerateKey(CoreReducer& machine) {
    CoreReducer::Render(Types::UIName::Loading);
    auto found = [](const std::string& region) {
        if (!StillGeneratingKey()) return;
        // Stored before the state change is raised, so listeners to ElevatorKey find the key in
        // place.
        Core::GameState::Current()->SessionKey = Common::SessionKey::GetKey(region);
        Core::IAnalytics::Current().LogEvent("ride_private_elevator_success");
        Core::EventEmitter::EmitStateChange(State::ElevatorKey);
    };
    auto failed = [](const std::string&) {
        if (!StillGeneratingKey()) return;
        if (SessionRunner* runner = SessionRunner::Current()) {
            runner->FailStart(Engine::Wire::ShutdownReason::InvalidRegion);
        } else {
            Core::EventEmitter::EmitSessionExit();
        }
    };
    machine.StartRoutine(RegionSelector::GetRegion(found, failed));
}

// The actions belong to `reducer`, so the reference they hold lives as long as they do.
void Fill(CoreReducer& reducer) {
    CoreReducer* machine = &reducer;
    reducer.OnEnter(State::MultiplayerGenerateKey, [machine] { GenerateKey(*machine); });
}

}  // namespace

void SessionStates::Register() { CoreReducer::RegisterStates("session", Fill); }

}  // namespace Multiplayer
