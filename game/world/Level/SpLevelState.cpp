/*
 * Splits the floor's state in two: flags and generator number live here, machine counts in the
 * current GameState, looked up again on each call so that a replaced one is followed.
 */
#include "game/world/Level/SpLevelState.h"

#include "game/core/Core/GameState.h"

namespace Level {

// The timeout keeps its value. The counts go through the setters, so without a GameState the flags
// still clear.
void SpLevelState::StateReset() {
    _levelGenerator = 0;
    _hasLevel = false;
    _hasMachines = false;
    _hasAltereds = false;
    _isInit = false;
    SetFinishedMachinesCount(0);
    SetTotalMachinesCount(0);
}

int SpLevelState::GetFinishedMachinesCount() {
    const Core::GameState* gameState = Core::GameState::Current();
    return gameState ? gameState->FinishedMachines : 0;
}

void SpLevelState::SetFinishedMachinesCount(int value) {
    if (Core::GameState* gameState = Core::GameState::Current()) gameState->FinishedMachines = value;
}

int SpLevelState::GetTotalMachinesCount() {
    const Core::GameState* gameState = Core::GameState::Current();
    return gameState ? gameState->TotalMachines : 0;
}

void SpLevelState::SetTotalMachinesCount(int value) {
    if (Core::GameState* gameState = Core::GameState::Current()) gameState->TotalMachines = value;
}

}  // namespace Level
