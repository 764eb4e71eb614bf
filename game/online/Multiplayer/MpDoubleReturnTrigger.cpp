/*
 * Extends the return exit with a floor display, a coin price and an extra grant of oil; without a
 * current game state it offers 0, payment fails and nothing is granted.
 */
#include "game/online/Multiplayer/MpDoubleReturnTrigger.h"

#include "engine/core/Format.h"
#include "game/core/Core/GameState.h"

namespace Multiplayer {

int MpDoubleReturnTrigger::OfferedOil() const {
    const Core::GameState* game = Core::GameState::Current();
    return game ? game->BankShare(MULTIPLIER) : 0;
}

void MpDoubleReturnTrigger::Refresh() {
    const bool finished = IsFloorFinished();
    Show(FloorDisplay, !finished);
    // The label is rewritten only while its display is shown.
    if (!finished) Label(FloorText, Engine::Format("Floor {0}", FloorNumber()));
    MpReturnTrigger::Refresh();
}

bool MpDoubleReturnTrigger::Pay() {
    Core::GameState* game = Core::GameState::Current();
    return game && game->SpendCoins(PRICE);
}

void MpDoubleReturnTrigger::Grant() {
    // Twice the unbanked oil: as much again as is held.
    Core::GameState* game = Core::GameState::Current();
    if (game) game->GainOil(game->UnsafeOil);
}

}  // namespace Multiplayer
