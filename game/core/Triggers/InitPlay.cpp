/*
 * Start schedules a single delayed request for the Play state on the bus; the callback captures
 * nothing from the component.
 */
#include "game/core/Triggers/InitPlay.h"

#include "game/core/Common/Coroutines.h"
#include "game/core/Core/EventEmitter.h"

namespace Triggers {

void InitPlay::Start() {
    StartRoutine(Common::Coroutines::WithDelay([] { Core::EventEmitter::EmitStateChange(Types::State::Play); }, DELAY));
}

}  // namespace Triggers
