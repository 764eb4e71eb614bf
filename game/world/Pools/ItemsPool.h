// The run items placed in the world, per kind, so that the end of a run can hand every one back.
//
// Items are taken from and given back to the authored factory through here; the live lists are made
// when the pool wakes, one per kind the factory makes. Main thread only.
#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Common/Singleton.h"
#include "game/core/Types/Items.h"

namespace Pools {

class IItemsFactory;

class ItemsPool : public Engine::Component, public Common::SceneSingleton<ItemsPool> {
public:
    // Authored.
    Engine::Ref<IItemsFactory> ItemsFactory;

    // An object of that kind from the factory, listed as live; null when none could be had.
    Engine::GameObject* Get(Types::Items item);
    Engine::GameObject* Get(Types::Items item, Engine::Vector3 position);
    // Takes `obj` off its kind's live list (if it is there) and gives it back to the factory.
    void Release(Types::Items item, Engine::GameObject* obj);
    // Gives back every live object of every kind and empties the lists.
    void ClearAll();

    // The live objects of a kind, oldest first.
    std::vector<Engine::GameObject*> Live(Types::Items item) const;

protected:
    void Awake() override;

private:
    IItemsFactory* Factory(const char* operation) const;
    Engine::GameObject* Track(Types::Items item, Engine::GameObject* obj);

    std::map<Types::Items, std::vector<Engine::Ref<Engine::GameObject>>> _items;
};

}  // namespace Pools
