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
    Entry entry = it->second;
    GameObject* root = GameObject::Create(std::string(name), parent, true);
    World& world = World::Current();
    // Pull the root out of any scene build in progress: it wakes when the template is done.
    root->_ready = false;
    if (world._sceneBuild) std::erase(*world._sceneBuild, Ref<GameObject>(root));
    entry.builder(*root);
    Ref<GameObject> ref(root);
    if (!ref) return nullptr;
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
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
    Registry()[std::move(name)] = Entry{std::move(builder), active};
}

bool Templates::Exists(std::string_view name) { return Registry().find(name) != Registry().end(); }

GameObject* Templates::Instantiate(std::string_view name, Transform* parent) {
    return BuildTemplate(name, parent, nullptr, nullptr);
}

GameObject* Templates::Instantiate(std::string_view name, Vector3 position, Quaternion rotation, Transform* parent) {
    return BuildTemplate(name, parent, &position, &rotation);
}

void Templates::ResetForTests() { Registry().clear(); }

}  // namespace Engine
