#include "game/world/BallLevel/BallLevelStart.h"

#include "game/core/Core/EventEmitter.h"

namespace BallLevel {

// At Start every component of the scene is enabled, the state machine among them, so the request
// is heard.
void BallLevelStart::Start() { Core::EventEmitter::EmitStateChange(Types::State::ZurezorChallenge); }

}  // namespace BallLevel
