// Like MpToggleBehavior, but on a match it disables the listed components and leaves the object on:
// once spawned, a peer whose role (Owner: it holds the object's authority; NotOwner otherwise) is
// DisableFor disables every component of Behaviours. It acts once, at spawn.
#pragma once

#include <vector>

#include "game/online/Multiplayer/NetworkBehaviour.h"

namespace Multiplayer {

class MpToggleComponentBehavior : public NetworkBehaviour {
public:
    enum class Type { Owner = 0, NotOwner = 1 };

    // Authored.
    Type DisableFor = Type::NotOwner;
    std::vector<Engine::Component*> Behaviours;

protected:
    void Spawned() override;
};

}  // namespace Multiplayer
