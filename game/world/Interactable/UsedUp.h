// What a one-use interactable does once it has been used: its reach goes with it.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Interactable {

// Switches off the trigger colliders on the object itself (its reach volume), so the character's
// interact trait leaves it and a press falls to what else is near while the object plays out its
// end; the solid body of a child keeps standing until the object is despawned.
inline void SwitchTriggersOff(Engine::GameObject& object) {
    for (Engine::Collider* collider : object.GetComponents<Engine::Collider>()) {
        if (collider->isTrigger()) collider->SetEnabled(false);
    }
}

}  // namespace Interactable
