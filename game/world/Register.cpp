/*
 * Gathers the registrations of the run states, the generator's trace and the checkpoint's trace
 * into one call.
 */
#include "game/world/Register.h"

#include "game/world/BallLevel/BallLevelCheckpoint.h"
#include "game/world/Level/Generator.h"
#include "game/world/Level/RunStates.h"

namespace Game {

void RegisterWorld() {
    Level::RunStates::Register();
    Level::Generator::RegisterTrace();
    BallLevel::BallLevelCheckpoint::RegisterTrace();
}

}  // namespace Game
