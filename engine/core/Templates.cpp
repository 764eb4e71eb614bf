/*
 * Builds object trees from a registry of named builder functions. Both Instantiate forms and Warm
 * go through BuildTemplate, which creates the root, holds it back from waking, runs the builder,
 * applies the pose and active flag, and then either marks the root ready or hands it to the scene
 * build in progress.
 */
#include "engine/core/Templates.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

struct Entry {
    Templates::Builder builder;
    bool active = true;
    bool built = false;  // the builder has run at least once
    bool spawnable = false;
};

std::map<std::string, Entry, std::less<>>& Registry() {
    static std::map<std::string, Entry, std::less<>> registry;
    return registry;
}

}  // namespace

GameObject* BuildTemplate(std::string_view name, Transform* parent, const Vector3* position,
                          const Quaternion* rotation) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("Instantiate: no template named '" + std::string(name) + "'");
        return nullptr;
    }
    // The entry is copied because the builder may register templates itself, and replacing this
    // one would destroy the function while it runs.
    Entry entry = it->second;
    GameObject* root = GameObject::Create(std::string(name), parent, true);
    World& world = World::Current();
    // Pull the root out of any scene build in progress: it wakes when the template is done.
    root->_ready = false;
    if (world._sceneBuild) std::erase(*world._sceneBuild, Ref<GameObject>(root));
    entry.builder(*root);
    // The name is looked up again since the builder may have changed the registry, which would
    // leave the earlier iterator stale.
    if (auto built = Registry().find(name); built != Registry().end()) built->second.built = true;
    Ref<GameObject> ref(root);
    if (!ref) return nullptr;
    // A given pose is applied after the builder and so overrides whatever it set; a null pointer
    // keeps the builder's own.
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
    // Set before the root is marked ready, so that a template registered as inactive is already
    // inactive when waking is decided.
    root->_activeSelf = entry.active;
    if (world._sceneBuild && !parent) {
        // Made while a scene is being built: wake with the rest of the scene.
        world._sceneBuild->emplace_back(root);
    } else {
        world.MarkReady(root);
    }
    return ref.Get();
}

void Templates::Register(std::string name, Builder builder, bool active) {
    // Registering a name again resets the whole entry: it is no longer warm, and it stops being
    // spawnable unless RegisterSpawnable is used.
    Registry()[std::move(name)] = Entry{std::move(builder), active};
}

void Templates::RegisterSpawnable(std::string name, Builder builder, bool active) {
    Registry()[std::move(name)] = Entry{std::move(builder), active, false, true};
}

bool Templates::Exists(std::string_view name) { return Registry().find(name) != Registry().end(); }

bool Templates::IsSpawnable(std::string_view name) {
    auto it = Registry().find(name);
    return it != Registry().end() && it->second.spawnable;
}

bool Templates::IsWarm(std::string_view name) {
    auto it = Registry().find(name);
    return it != Registry().end() && it->second.built;
}

bool Templates::Warm(std::string_view name) {
    if (!Exists(name)) {
        Log::Error("Warm: no template named '" + std::string(name) + "'");
        return false;
    }
    // The holder is created inactive and passed as parent, which also keeps the copy out of a
    // scene build's root list.
    GameObject* holder = GameObject::Create("Warm " + std::string(name), nullptr, false);
    BuildTemplate(name, &holder->transform(), nullptr, nullptr);
    World::Current().Destroy(holder);
    return true;
}

GameObject* Templates::Instantiate(std::string_view name, Transform* parent) {
    return BuildTemplate(name, parent, nullptr, nullptr);
}

GameObject* Templates::Instantiate(std::string_view name, Vector3 position, Quaternion rotation, Transform* parent) {
    return BuildTemplate(name, parent, &position, &rotation);
}

void Templates::ResetForTests() { Registry().clear(); }

}  // namespace Engine
