/*
 * Hands the game's registration call on to the session states.
 */
#include "game/online/Multiplayer/Register.h"

#include "game/online/Multiplayer/SessionStates.h"

namespace Game {

void RegisterMultiplayer() { Multiplayer::SessionStates::Register(); }

}  // namespace Game
