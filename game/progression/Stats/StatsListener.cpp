/*
 * Gathers the statistics in two ways: bus events go straight into GameState::Stats through
 * StatsController, while play time builds up privately in _time until Flush writes it along with
 * totals read from GameState. Becoming Current in Awake decides whether OnEnable subscribes at
 * all.
 */
#include "game/progression/Stats/StatsListener.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Stats/StatsController.h"

namespace Stats {

using Core::EventEmitter;

// Has to come before OnEnable, which compares Current() with this object.
void StatsListener::Awake() { BecomeCurrent(); }

void StatsListener::OnEnable() {
    // A copy destroys its object at the end of the frame, after it has been enabled: it must not
    // count beside the kept recorder meanwhile.
    if (Current() != this || _listening) return;
    _listening = true;
    EventEmitter::OnMachineFinish.Add(this, &StatsListener::HandleMachineFinish);
    EventEmitter::OnPickup.Add(this, &StatsListener::HandlePickup);
    EventEmitter::OnTryIncItemCollectedCounter.Add(this, &StatsListener::HandleItemCollected);
}

void StatsListener::OnDisable() {
    // A copy that never subscribed leaves here; _listening keeps each Add matched by one Remove.
    if (!_listening) return;
    _listening = false;
    EventEmitter::OnMachineFinish.Remove(this, &StatsListener::HandleMachineFinish);
    EventEmitter::OnPickup.Remove(this, &StatsListener::HandlePickup);
    EventEmitter::OnTryIncItemCollectedCounter.Remove(this, &StatsListener::HandleItemCollected);
}

void StatsListener::HandleMachineFinish() { StatsController::Inc(Types::Stats::MachinesCompleted); }

void StatsListener::HandlePickup(Types::Pickup pickup, int value) {
    // Mind adds the amount picked up, whereas machines and items add one per event.
    if (pickup == Types::Pickup::Mind) StatsController::Inc(Types::Stats::MindCollected, value);
}

void StatsListener::HandleItemCollected(Types::Items) { StatsController::Inc(Types::Stats::ItemsCollected); }

void StatsListener::FixedUpdate() {
    const Core::GameState* gameState = Core::GameState::Current();
    if (!gameState) return;
    if (std::find(RECORD_STATES.begin(), RECORD_STATES.end(), gameState->state) == RECORD_STATES.end()) return;
    _time += Engine::Time::fixedDeltaTime();
}

void StatsListener::Flush() {
    if (!Core::GameState::Current()) {
        Engine::Log::Error("StatsListener::Flush: there is no GameState to write the run's statistics to");
        return;
    }
    const Core::GameState& gameState = *Core::GameState::Current();
    // Set replaces any earlier value, and the cast drops the fraction: 90.7 seconds are stored as
    // 90.
    StatsController::Set(Types::Stats::Playtime, static_cast<int>(_time));
    // RoomIndex counts from 0, so index 4 means five floors.
    StatsController::Set(Types::Stats::Floors, gameState.RoomIndex + 1);
    StatsController::Set(Types::Stats::NeuthCollected, gameState.UnsafeOil);
    // Reached only after the totals are written; a flush without a GameState keeps the seconds
    // counted so far.
    _time = 0;
}

}  // namespace Stats
