/*
 * Hands screen registration on to MenuStates, the one registrar called here.
 */
#include "game/screens/Register.h"

#include "game/screens/UIComponents/MenuStates.h"

namespace Game {

void RegisterScreens() { UIComponents::MenuStates::Register(); }

}  // namespace Game
