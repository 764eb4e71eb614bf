/*
 * Raises one state change from Start, through a delayed routine that this component runs.
 */
#include "game/online/Multiplayer/MpMenuInit.h"

#include "game/core/Common/Coroutines.h"
#include "game/core/Core/EventEmitter.h"

namespace Multiplayer {

void MpMenuInit::Start() {
    StartRoutine(Common::Coroutines::WithDelay(
        [] { Core::EventEmitter::EmitStateChange(Types::State::ElevatorSelect); }, DELAY));
}

}  // namespace Multiplayer
