/*
 * Disables the listed components at spawn if this peer's role matches DisableFor, passing over
 * null entries.
 */
#include "game/online/Multiplayer/MpToggleComponentBehavior.h"

namespace Multiplayer {

void MpToggleComponentBehavior::Spawned() {
    const Type role = HasStateAuthority() ? Type::Owner : Type::NotOwner;
    if (role != DisableFor) return;
    for (Engine::Component* behaviour : Behaviours) {
        if (behaviour) behaviour->SetEnabled(false);
    }
}

}  // namespace Multiplayer
