/*
 * Stands between the game and the authored factory, recording each object handed out under its
 * kind. Get asks the factory and lists what comes back; Release unlists the object and passes it
 * on; ClearAll does this for everything at the end of a run. The lists hold references that can
 * outlive their objects, so readers check for life first.
 */
#include "game/world/Pools/ItemsPool.h"

#include <algorithm>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "game/world/Pools/IItemsFactory.h"

namespace Pools {

void ItemsPool::Awake() {
    BecomeCurrent();
    if (IItemsFactory* factory = Factory("Awake")) {
        for (Types::Items item : factory->GetItemsList()) _items[item];
    }
}

// Looked up afresh for each operation, because the factory may be destroyed before this pool, as
// when a scene is torn down. Callers must handle null.
IItemsFactory* ItemsPool::Factory(const char* operation) const {
    IItemsFactory* factory = ItemsFactory.Get();
    if (!factory || factory->IsBeingDestroyed()) {
        Engine::Log::Error("ItemsPool on '" + name() + "': " + operation +
                           " needs an ItemsFactory; set one on the pool");
        return nullptr;
    }
    return factory;
}

Engine::GameObject* ItemsPool::Track(Types::Items item, Engine::GameObject* obj) {
    // A null from the factory is passed on unlisted.
    if (obj) _items[item].emplace_back(obj);
    return obj;
}

Engine::GameObject* ItemsPool::Get(Types::Items item) {
    IItemsFactory* factory = Factory("Get");
    return factory ? Track(item, factory->Get(item)) : nullptr;
}

Engine::GameObject* ItemsPool::Get(Types::Items item, Engine::Vector3 position) {
    IItemsFactory* factory = Factory("Get");
    return factory ? Track(item, factory->Get(item, position)) : nullptr;
}

void ItemsPool::Release(Types::Items item, Engine::GameObject* obj) {
    auto list = _items.find(item);
    if (list != _items.end()) {
        auto it = std::find(list->second.begin(), list->second.end(), Engine::Ref<Engine::GameObject>(obj));
        // Erasing in place keeps the remaining objects in the order they were handed out.
        if (it != list->second.end()) list->second.erase(it);
    }
    // Reached even for an object that was not listed; whether to accept it is the factory's
    // decision.
    if (IItemsFactory* factory = Factory("Release")) factory->Release(item, obj);
}

void ItemsPool::ClearAll() {
    IItemsFactory* factory = Factory("ClearAll");
    for (auto& [item, live] : _items) {
        // A copy: switching an item off may run code that reaches back into this pool.
        const std::vector<Engine::Ref<Engine::GameObject>> items = live;
        for (const Engine::Ref<Engine::GameObject>& obj : items) {
            if (factory && obj.IsAlive()) factory->Release(item, obj.Get());
        }
    }
    // Runs even without a factory, so the lists end up empty though nothing was given back.
    for (auto& [item, live] : _items) live.clear();
}

std::vector<Engine::GameObject*> ItemsPool::Live(Types::Items item) const {
    std::vector<Engine::GameObject*> objects;
    auto list = _items.find(item);
    if (list == _items.end()) return objects;
    for (const Engine::Ref<Engine::GameObject>& obj : list->second) {
        // Destroyed objects are left out of the result but keep their entry in the list.
        if (Engine::GameObject* live = obj.Get()) objects.push_back(live);
    }
    return objects;
}

}  // namespace Pools
