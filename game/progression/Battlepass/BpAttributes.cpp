/*
 * Chooses the level curve afresh on each call, according to one variable.
 */
#include "game/progression/Battlepass/BpAttributes.h"

#include "game/core/Core/VarController.h"

namespace Battlepass {

const BpAttributes::LevelCurve& BpAttributes::GetLevelToExpMap() {
    return Core::VarController::IsVar(NEW_CURVE_VAR) ? LevelToExpMapNew : LevelToExpMap;
}

}  // namespace Battlepass
