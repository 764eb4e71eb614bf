/*
 * Compares this peer's role at spawn with DisableFor; the default leaves the object active only on
 * the authority.
 */
#include "game/online/Multiplayer/MpToggleBehavior.h"

#include "engine/core/GameObject.h"

namespace Multiplayer {

void MpToggleBehavior::Spawned() {
    const Type role = HasStateAuthority() ? Type::Owner : Type::NotOwner;
    if (role == DisableFor) gameObject().SetActive(false);
}

}  // namespace Multiplayer
