#include "game/online/Multiplayer/MpAgent.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/characters/AlteredTraits/IHandOver.h"

namespace Multiplayer {

void MpAgent::Spawned() {
    _runs = HasStateAuthority();
    if (Agent) Agent->SetEnabled(_runs);
}

void MpAgent::StateAuthorityChanged() {
    const bool runs = HasStateAuthority();
    const bool handedOver = runs != _runs;
    _runs = runs;
    // The traits let go with the agent on, so that a bite's pause can set it going again; the copy
    // let go then stands still, the copy taken over moves from where it stands.
    if (runs && Agent) Agent->SetEnabled(true);
    if (handedOver) {
        for (AlteredTraits::IHandOver* trait : gameObject().GetComponents<AlteredTraits::IHandOver>()) {
            trait->HandOver();
        }
    }
    if (!runs && Agent) Agent->SetEnabled(false);
}

}  // namespace Multiplayer
