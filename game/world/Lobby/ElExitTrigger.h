// The run elevator's doorway seen from inside: stepping out past it arms the elevator, so that a
// player who starts inside does not ride off before walking back in.
#pragma once

#include "engine/core/Component.h"

namespace Lobby {

class ElExitTrigger : public Engine::Component {
public:
    // Set when the controlled character entered; never cleared while the lobby stands.
    bool HasExit = false;

    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Lobby
