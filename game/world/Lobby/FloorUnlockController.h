// Starts the unlock sequence of the battle-pass level the run just finished reached, a frame after
// the lobby is made (once every lock has looked at its level). Only the newest level is raised: the
// locks of levels passed on the way are open already.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Lobby {

class FloorUnlockController : public Engine::Component {
protected:
    void OnEnable() override;

private:
    Engine::Routine RaiseNewLevel(int level);
};

}  // namespace Lobby
