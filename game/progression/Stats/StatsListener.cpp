#include "game/progression/Stats/StatsListener.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/Core/GameState.h"

namespace Stats {

void StatsListener::Awake() { BecomeCurrent(); }

void StatsListener::FixedUpdate() {
    const Core::GameState* gameState = Core::GameState::Current();
    if (!gameState) return;
    if (std::find(RECORD_STATES.begin(), RECORD_STATES.end(), gameState->state) == RECORD_STATES.end()) return;
    _time += Engine::Time::fixedDeltaTime();
}

void StatsListener::Flush() {
    Core::GameState* gameState = Core::GameState::Current();
    if (!gameState) {
        Engine::Log::Error("StatsListener::Flush: there is no GameState to write the run's statistics to");
        return;
    }
    gameState->Stats[Types::Stats::Playtime] = static_cast<int>(_time);
    gameState->Stats[Types::Stats::Floors] = gameState->RoomIndex + 1;
    gameState->Stats[Types::Stats::NeuthCollected] = gameState->UnsafeOil;
    _time = 0;
}

}  // namespace Stats
