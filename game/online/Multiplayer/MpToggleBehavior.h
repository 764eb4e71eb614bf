// Keeps a networked object on only for its owner or only for the others: once spawned, a peer whose
// role (Owner: it holds the object's authority; NotOwner otherwise, a missing object included) is
// DisableFor deactivates the object. It acts once, at spawn, and does not follow later hand-overs.
#pragma once

#include "game/online/Multiplayer/NetworkBehaviour.h"

namespace Multiplayer {

class MpToggleBehavior : public NetworkBehaviour {
public:
    enum class Type { Owner = 0, NotOwner = 1 };

    // Authored.
    Type DisableFor = Type::NotOwner;

protected:
    void Spawned() override;
};

}  // namespace Multiplayer
