#include "game/progression/Register.h"

#include "game/progression/Battlepass/PassStates.h"

namespace Game {

void RegisterProgression() { Battlepass::PassStates::Register(); }

}  // namespace Game
