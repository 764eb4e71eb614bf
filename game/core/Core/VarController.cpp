/*
 * Keeps the variant only in the profile's Var value, which Init fills while it is 0 and IsVar
 * compares against.
 */
#include "game/core/Core/VarController.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/core/Core/GameState.h"

namespace Core {

void VarController::Awake() { BecomeCurrent(); }

bool VarController::IsVar(int var) {
    const GameState* gameState = GameState::Current();
    return gameState && gameState->Var() == var;
}

void VarController::Init() {
    GameState* gameState = GameState::Current();
    if (!gameState) {
        Engine::Log::Error("VarController: no GameState to keep the variant in; nothing drawn");
        return;
    }
    // Since 0 marks an undrawn profile, a 0 listed in Vars would be drawn again by the next Init.
    if (gameState->Var() == 0) {
        const int* drawn = _random.Choose(Vars);
        gameState->SetVar(drawn ? *drawn : 0);
    }
    Engine::Log::Info(Engine::Format("VAR {0}", gameState->Var()));
}

}  // namespace Core
