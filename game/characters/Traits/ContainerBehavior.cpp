#include "game/characters/Traits/ContainerBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Traits {

void ContainerBehavior::OnEnable() {
    if (!gameObject().activeInHierarchy()) return;
    Engine::Transform* parent = transform().parent();
    _originalParent = parent;
    _hadParent = parent != nullptr;
}

void ContainerBehavior::OnDisable() {
    if (gameObject().activeInHierarchy()) Restore();
}

void ContainerBehavior::OnTriggerEnter(Engine::Collider& other) {
    if (other.CompareTag("Container")) transform().SetParent(&other.transform());
}

void ContainerBehavior::OnTriggerExit(Engine::Collider& other) {
    if (other.CompareTag("Container")) Restore();
}

// A remembered parent destroyed meanwhile leaves the character at the scene's root.
void ContainerBehavior::Restore() {
    transform().SetParent(_hadParent && _originalParent.IsAlive() ? _originalParent.Get() : nullptr);
}

}  // namespace Traits
