#include "game/core/Core/CountersController.h"

#include <limits>

#include "engine/core/Log.h"
#include "game/core/Attributes/CountersAttributes.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Core {

int CountersController::Get(Types::Counter key) {
    const GameState* gameState = GameState::Current();
    if (!gameState) return 0;
    auto found = gameState->Counters.find(std::string(Engine::ToString(key)));
    return found == gameState->Counters.end() ? 0 : found->second;
}

void CountersController::Inc(Types::Counter key) {
    // A saved value comes from outside; one at the top of the range stays there rather than wrap.
    const int value = Get(key);
    Store(key, value == std::numeric_limits<int>::max() ? value : value + 1);
}

void CountersController::Set(Types::Counter key, int value) { Store(key, value); }

void CountersController::SetIfMax(Types::Counter key, int value) {
    if (value > Get(key)) Set(key, value);
}

std::string CountersController::GetString(Types::Counter key, bool hasLimit, int limit) {
    return Attributes::CountersAttributes::GetCounterText(key, Get(key), hasLimit, limit);
}

void CountersController::Store(Types::Counter key, int value) {
    GameState* gameState = GameState::Current();
    if (!gameState) {
        Engine::Log::Error("CountersController: no GameState; " + std::string(Engine::ToString(key)) +
                           " is not counted");
        return;
    }
    gameState->Counters[std::string(Engine::ToString(key))] = value;
    gameState->SetCounters(gameState->Counters);
    // Announced on every change up to and including the show limit, never past it; counters
    // without a limit always.
    const int* limit = Attributes::CountersAttributes::SHOW_LIMIT.Find(key);
    if (!limit || value <= *limit) EventEmitter::EmitCounterShow(key);
}

}  // namespace Core
