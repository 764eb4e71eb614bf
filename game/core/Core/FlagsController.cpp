/*
 * Keeps yes-or-no flags in the live GameState under the enumeration value's name, so renaming a
 * value loses touch with what was saved.
 */
#include "game/core/Core/FlagsController.h"

#include <string>

#include "engine/core/Log.h"
#include "game/core/Core/GameState.h"

namespace Core {

bool FlagsController::Get(Types::Flags flag) {
    const GameState* gameState = GameState::Current();
    if (!gameState) return false;
    auto found = gameState->Flags.find(std::string(Engine::ToString(flag)));
    // A flag stored as false reads the same as an absent one.
    return found != gameState->Flags.end() && found->second;
}

void FlagsController::Set(Types::Flags flag, bool value) {
    GameState* gameState = GameState::Current();
    if (!gameState) {
        Engine::Log::Error("FlagsController: no GameState; " + std::string(Engine::ToString(flag)) + " is not set");
        return;
    }
    gameState->Flags[std::string(Engine::ToString(flag))] = value;
    // Passing the map itself spares SetMap the copy.
    gameState->SetFlags(gameState->Flags);
}

}  // namespace Core
