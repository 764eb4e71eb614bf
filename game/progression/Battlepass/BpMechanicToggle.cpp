/*
 * Asks BattlepassController on each enable and, while the mechanic is locked, gives up the whole
 * object, not just this component.
 */
#include "game/progression/Battlepass/BpMechanicToggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/progression/Battlepass/BattlepassController.h"

namespace Battlepass {

void BpMechanicToggle::OnEnable() {
    if (!BattlepassController::IsMechanicUnlocked(Mechanic)) Engine::Destroy(&gameObject());
}

}  // namespace Battlepass
