#include "game/characters/Traits/ContainerBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Traits {

void ContainerBehavior::OnEnable() {
    if (!gameObject().activeInHierarchy()) return;
    Remember();
}

void ContainerBehavior::OnDisable() {
    if (gameObject().activeInHierarchy()) Restore();
}

void ContainerBehavior::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Container")) return;
    // The parent to go back to is the one the character had as it stepped in (a spawner may have
    // placed it on a platform after the trait woke).
    if (!_inContainer) Remember();
    _inContainer = true;
    transform().SetParent(&other.transform());
}

void ContainerBehavior::OnTriggerExit(Engine::Collider& other) {
    if (other.CompareTag("Container")) Restore();
}

void ContainerBehavior::Remember() {
    Engine::Transform* parent = transform().parent();
    _originalParent = parent;
    _hadParent = parent != nullptr;
}

// Only a character that a container carries is put back: one that never stepped into a container
// stays where it is. A remembered parent destroyed meanwhile leaves the character at the scene's root.
void ContainerBehavior::Restore() {
    if (!_inContainer) return;
    _inContainer = false;
    transform().SetParent(_hadParent && _originalParent.IsAlive() ? _originalParent.Get() : nullptr);
}

}  // namespace Traits
