/*
 * Builds scene objects, holds their components and works out whether they are active. An object
 * counts as active when it and its ancestors are all switched on and ready, which is found by
 * walking up the transforms on each call, not from a cached flag. Create registers the object with
 * the current World, and activation callbacks are then requested from that World.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

GameObject::GameObject(std::string name, bool active) : _name(std::move(name)), _activeSelf(active) {
    _transform = new Transform();
    _transform->_gameObject = this;
    _transform->_awoken = true;
    // The list owns the transform, and _transform merely points at it. Being first in the list is
    // what makes the destructor free it last.
    _components.emplace_back(_transform);
}

GameObject::~GameObject() {
    // Components go in reverse order of addition, the transform last.
    while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent, bool active) {
    auto* go = new GameObject(std::move(name), active);
    World& world = World::Current();
    go->_scene = world.ActiveScene();
    world.Register(go);
    if (parent) {
        go->_transform->SetParentRaw(parent);
    } else if (world._sceneBuild) {
        // Scene roots wake up together once the whole scene is built.
        go->_ready = false;
        world._sceneBuild->emplace_back(go);
    }
    // An active object under an active parent starts out active; it has no components yet, so
    // there is nothing to call.
    return go;
}

// An object also counts as being destroyed once one of its ancestors is marked.
bool GameObject::IsBeingDestroyed() const {
    for (const GameObject* go = this; go;) {
        if (go->IsDestroying()) return true;
        Transform* p = go->_transform->parent();
        go = p ? &p->gameObject() : nullptr;
    }
    return false;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("SetLayer: layer " + std::to_string(layer) + " of '" + _name + "' is outside 0..31");
        return;
    }
    _layer = layer;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* go = this; go;) {
        if (!go->_activeSelf || !go->_ready) return false;
        Transform* p = go->_transform->parent();
        go = p ? &p->gameObject() : nullptr;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Under an inactive parent the flag can flip without changing the combined state, and then no
    // callbacks are due.
    bool before = activeInHierarchy();
    _activeSelf = active;
    bool after = activeInHierarchy();
    if (before != after) World::Current().Propagate(this, after);
}

void GameObject::AttachComponent(Component* component) {
    component->_gameObject = this;
    _components.emplace_back(component);
    if (activeInHierarchy()) {
        World& world = World::Current();
        world.AwakeComponent(component);
        // Awake may disable the component, deactivate the object or destroy either, so these
        // conditions are read after it returns.
        if (component->_enabled && activeInHierarchy() && !component->IsDestroying()) world.EnableComponent(component);
    }
}

int GameObject::sceneHandle() const {
    const GameObject* go = this;
    while (go->_transform->parent()) go = &go->_transform->parent()->gameObject();
    return go->_scene;
}

}  // namespace Engine
