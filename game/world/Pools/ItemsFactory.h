// The single-player run-item factory: one object pool per kind, made from the kind's template under the
// factory's own object, switched on when handed out and off when given back.
//
// Pools keep at most 10,000 objects and make none in advance. Giving back an object twice, or one this
// factory did not make for that kind, is a logged error that changes nothing, so no object is ever
// handed out twice or from the wrong kind's pool.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectPool.h"
#include "game/world/Pools/IItemsFactory.h"

namespace Pools {

class ItemsFactory : public IItemsFactory {
public:
    static constexpr int CAPACITY = 10;
    static constexpr int MAX_SIZE = 10000;

    // Authored, side by side: the kinds and the template each is made from.
    std::vector<Types::Items> Items;
    std::vector<std::string> Templates;

    std::vector<Types::Items> GetItemsList() const override { return Items; }
    Engine::GameObject* Get(Types::Items item) override;
    Engine::GameObject* Get(Types::Items item, Engine::Vector3 position) override;
    void Release(Types::Items item, Engine::GameObject* obj) override;

    // Objects of that kind made and still alive, and those kept switched off for reuse.
    int CountAll(Types::Items item) const;
    int CountInactive(Types::Items item) const;

protected:
    void Awake() override;

private:
    using Pool = Engine::ObjectPool<Engine::Ref<Engine::GameObject>>;
    struct Kind {
        std::unique_ptr<Pool> pool;
        std::set<int> made;  // instance ids of the objects this kind's pool created
    };

    Kind* Find(Types::Items item, const char* operation);

    std::map<Types::Items, Kind> _pools;
};

}  // namespace Pools
