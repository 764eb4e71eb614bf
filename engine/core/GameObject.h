// A scene object: a name, a tag, a layer, an active flag, a transform and its components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Engine {

class Transform;

class GameObject final : public Object {
public:
    // Creates an object in the active scene (or under `parent`). A new object is active unless
    // `active` is false; its components get Awake/OnEnable as they are added while it is active.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr, bool active = true);
    ~GameObject() override;

    bool IsBeingDestroyed() const override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    // 0..31; values outside are refused with a log error.
    int layer() const { return _layer; }
    void SetLayer(int layer);

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() const { return *_transform; }

    // Adds a component of type T built from `args`. On an active object Awake and OnEnable run
    // before this returns; build objects inactive when settings must be in place before Awake.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth-first from this object; inactive objects are skipped unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then each parent in turn.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Handle of the scene the object belongs to (its root's); -1 for objects kept across loads.
    int sceneHandle() const;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class Templates;
    friend GameObject* BuildTemplate(std::string_view, Transform*, const Vector3*, const Quaternion*);
    friend class SceneManager;
    GameObject(std::string name, bool active);
    void AttachComponent(Component* component);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    // False while a scene or template is still being built under this root: activation
    // callbacks wait until the whole tree exists.
    bool _ready = true;
    int _scene = 0;
    int _worldIndex = -1;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
    T* component = new T(std::forward<Args>(args)...);
    AttachComponent(component);
    return component;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : _components) {
        if (c->IsDestroying()) continue;
        // Renderers ask for their filter every frame of every camera: a final type is matched by its
        // exact type, far cheaper than walking the class hierarchy.
        if constexpr (std::is_final_v<T>) {
            if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
        } else if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> result;
    for (auto& c : _components) {
        if (c->IsDestroying()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) result.push_back(t);
    }
    return result;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (int i = 0; i < _transform->childCount(); ++i) {
        if (T* found = _transform->GetChild(i)->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    if (!includeInactive && !activeInHierarchy()) return result;
    for (T* own : GetComponents<T>()) result.push_back(own);
    for (int i = 0; i < _transform->childCount(); ++i) {
        for (T* found : _transform->GetChild(i)->gameObject().GetComponentsInChildren<T>(includeInactive)) {
            result.push_back(found);
        }
    }
    return result;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = _transform; t; t = t->parent()) {
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

}  // namespace Engine
