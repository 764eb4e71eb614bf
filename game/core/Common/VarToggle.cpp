/*
 * Removes its own object on enable, depending on the saved variant.
 */
#include "game/core/Common/VarToggle.h"

#include "engine/core/World.h"
#include "game/core/Core/GameState.h"

namespace Common {

void VarToggle::OnEnable() {
    const Core::GameState* gameState = Core::GameState::Current();
    const bool differs = (gameState ? gameState->Var() : 0) != Var;
    // With Inverse set and Var 2, variant 2 gives false != true, so the object goes.
    if (differs != Inverse) Engine::Destroy(&gameObject());
}

}  // namespace Common
