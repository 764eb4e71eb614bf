#include "game/characters/Traits/ResetBehavior.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/characters/Traits/CharacterTrace.h"

namespace Traits {

void ResetBehavior::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag(RESET_TAG)) return;
    Trace(gameObject(), "reset");
    // Off while placed, so the controller starts afresh from the new spot instead of sweeping there.
    if (Controller) Controller->SetEnabled(false);
    transform().SetPositionAndRotation(RESET_POSITION, Engine::Quaternion::Identity());
    if (Controller) Controller->SetEnabled(true);
}

}  // namespace Traits
