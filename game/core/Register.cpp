/*
 * Gathers the registration calls of the bus, the screens, the reducer, the game state and the
 * safe-area containers behind one function for start-up code.
 */
#include "game/core/Register.h"

#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/UI/SafeAreaContainer.h"
#include "game/core/UI/UIController.h"

namespace Game {

void RegisterCore() {
    Core::EventEmitter::RegisterTrace();
    UI::UIController::RegisterTrace();
    Core::CoreReducer::RegisterTrace();
    Core::GameState::RegisterTrace();
    UI::SafeAreaContainer::RegisterElementTypes();
}

}  // namespace Game
