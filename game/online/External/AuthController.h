// The games sign-in: names the player for the leaderboard and announces the attempt on the bus.
//
// There is no platform sign-in yet, so every attempt fails at once, as in the engine's editor:
// requests the sign-in state, then raises OnAuthStateChange with Loading and then Failed, all
// inside the call. The first controller becomes Current and is kept across scene loads; a copy in a
// later scene destroys its own object. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Common/Singleton.h"

namespace External {

class AuthController : public Engine::Component, public Common::KeptSingleton<AuthController> {
public:
    void TryAuthenticate();

protected:
    void Awake() override;
};

}  // namespace External
