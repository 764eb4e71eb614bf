/*
 * Feeds the fixed step length to the inherited timer table.
 */
#include "game/core/Common/TimerBehaviour.h"

#include "engine/core/Time.h"

namespace Common {

void TimerBehaviour::FixedUpdate() { _timers.Tick(Engine::Time::fixedDeltaTime()); }

}  // namespace Common
