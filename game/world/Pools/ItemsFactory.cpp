/*
 * Builds one object pool per authored kind on waking, then serves every request by looking up the
 * kind's pool. Each object a pool creates has its instance id noted beside that pool, and Release
 * checks the id before the pool sees the object. Get and Release on an unknown kind log an error
 * and do nothing more, while the counts quietly answer zero.
 */
#include "game/world/Pools/ItemsFactory.h"

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"

namespace Pools {

using ObjectRef = Engine::Ref<Engine::GameObject>;

void ItemsFactory::Awake() {
    if (Templates.size() < Items.size()) {
        Engine::Log::Error("ItemsFactory on '" + name() + "': " + std::to_string(Items.size()) + " kinds but only " +
                           std::to_string(Templates.size()) + " templates; the kinds without one cannot be made");
    }
    // Stops at the shorter list: with 5 kinds and 3 templates, the last two kinds get no pool and
    // later requests for them fail in Find.
    for (size_t i = 0; i < Items.size() && i < Templates.size(); ++i) {
        const Types::Items item = Items[i];
        if (_pools.count(item)) {
            Engine::Log::Error("ItemsFactory on '" + name() + "': " + std::string(Engine::ToString(item)) +
                               " is listed twice; the first template is used");
            continue;
        }
        Kind& kind = _pools[item];
        // The lambda below keeps this pointer; it stays valid because std::map never moves its
        // nodes when other kinds are added.
        std::set<int>* made = &kind.made;
        const std::string templateName = Templates[i];
        kind.pool = std::make_unique<Pool>(
            [this, made, templateName]() -> ObjectRef {
                Engine::GameObject* obj = Engine::Templates::Instantiate(templateName, &transform());
                // Only objects that were really made are noted; a failed creation goes on as a
                // null reference, which the callbacks below skip through IsAlive.
                if (obj) made->insert(obj->GetInstanceID());
                return ObjectRef(obj);
            },
            [](ObjectRef& obj) {
                if (obj.IsAlive()) obj->SetActive(true);
            },
            [](ObjectRef& obj) {
                if (obj.IsAlive()) obj->SetActive(false);
            },
            nullptr, true, CAPACITY, MAX_SIZE);
    }
}

// The operation name serves only the log message. The pointer returned leads into the map, so
// callers must not delete it.
ItemsFactory::Kind* ItemsFactory::Find(Types::Items item, const char* operation) {
    auto it = _pools.find(item);
    if (it == _pools.end()) {
        Engine::Log::Error("ItemsFactory on '" + name() + "': " + operation + " of " +
                           std::string(Engine::ToString(item)) + ", a kind it does not make");
        return nullptr;
    }
    return &it->second;
}

Engine::GameObject* ItemsFactory::Get(Types::Items item) {
    Kind* kind = Find(item, "Get");
    if (!kind) return nullptr;
    // A kept object that something else destroyed is dropped, and the next one tried.
    const int attempts = kind->pool->CountInactive() + 1;
    // The bound is taken before the loop, since Get changes the count. With 2 kept objects, both
    // destroyed elsewhere, the third try makes a new one.
    for (int i = 0; i < attempts; ++i) {
        ObjectRef obj = kind->pool->Get();
        if (obj.IsAlive()) return obj.Get();
    }
    return nullptr;
}

Engine::GameObject* ItemsFactory::Get(Types::Items item, Engine::Vector3 position) {
    Engine::GameObject* obj = Get(item);
    if (obj) obj->transform().SetPosition(position);
    return obj;
}

void ItemsFactory::Release(Types::Items item, Engine::GameObject* obj) {
    Kind* kind = Find(item, "Release");
    if (!kind || !obj) return;
    // Ids are kept per kind, so an object made here for another kind is refused as well.
    if (!kind->made.count(obj->GetInstanceID())) {
        Engine::Log::Error("ItemsFactory on '" + name() + "': '" + obj->name() + "' was not made here as " +
                           std::string(Engine::ToString(item)) + "; it is not taken back");
        return;
    }
    // The pool's own check refuses (and logs) an object it already keeps.
    kind->pool->Release(ObjectRef(obj));
}

int ItemsFactory::CountAll(Types::Items item) const {
    auto it = _pools.find(item);
    return it == _pools.end() ? 0 : it->second.pool->CountAll();
}

int ItemsFactory::CountInactive(Types::Items item) const {
    auto it = _pools.find(item);
    return it == _pools.end() ? 0 : it->second.pool->CountInactive();
}

}  // namespace Pools
