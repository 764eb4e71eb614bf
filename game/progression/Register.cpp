#include "game/progression/Register.h"

#include "game/progression/Battlepass/PassStates.h"
#include "game/progression/Battlepass/ProgressTrace.h"

namespace Game {

void RegisterProgression() {
    Battlepass::PassStates::Register();
    Battlepass::ProgressTrace::Register();
}

}  // namespace Game
