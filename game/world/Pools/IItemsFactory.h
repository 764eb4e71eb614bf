// Hands out run items of each kind and takes them back: pooled in single-player, spawned as networked
// objects online.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/Types/Items.h"

namespace Engine {
class GameObject;
}

namespace Pools {

class IItemsFactory : public Engine::Component {
public:
    // The kinds this factory can make.
    virtual std::vector<Types::Items> GetItemsList() const = 0;
    // An active object of that kind; null when the kind cannot be made (logged).
    virtual Engine::GameObject* Get(Types::Items item) = 0;
    // The same, placed at `position` (world, metres).
    virtual Engine::GameObject* Get(Types::Items item, Engine::Vector3 position) = 0;
    // Takes the object back (switched off and kept, or despawned).
    virtual void Release(Types::Items item, Engine::GameObject* obj) = 0;
};

}  // namespace Pools
