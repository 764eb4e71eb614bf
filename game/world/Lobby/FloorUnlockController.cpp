/*
 * Compares the level at the run's previous experience with the present level and raises one event
 * if it rose.
 */
#include "game/world/Lobby/FloorUnlockController.h"

#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Battlepass/BattlepassController.h"

namespace Lobby {

void FloorUnlockController::OnEnable() {
    const Core::GameState* game = Core::GameState::Current();
    const int level = Battlepass::BattlepassController::GetLevel();
    if (Battlepass::BattlepassController::GetLevel(game ? game->PrevExp : 0) < level)
        StartRoutine(RaiseNewLevel(level));
}

Engine::Routine FloorUnlockController::RaiseNewLevel(int level) {
    // Gives locks enabled later in the same frame time to subscribe, or they would miss the event.
    co_await Engine::NextFrame{};
    Core::EventEmitter::EmitBpLevelUnlock(level);
}

}  // namespace Lobby
