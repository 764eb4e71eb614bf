// The online run-item factory: every item handed out is a fresh networked object of the session and
// every item given back is despawned from it (no pools, as a pooled copy on one peer would be a
// ghost on the others). An item this peer does not hold goes through the floor spawner's authority.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/world/Pools/IItemsFactory.h"

namespace Multiplayer {

class SessionRunner;

class MpItemsFactory : public Pools::IItemsFactory {
public:
    // Authored: the session runner (SessionRunner::Current when unset) and, side by side, the kinds
    // and the networked template each is spawned from.
    Engine::Ref<SessionRunner> Runner;
    std::vector<Types::Items> Items;
    std::vector<std::string> Templates;

    std::vector<Types::Items> GetItemsList() const override { return Items; }
    // At the origin, unrotated; null when the kind has no template or no session runs (logged).
    Engine::GameObject* Get(Types::Items item) override;
    // Then teleported to `position` when it has a networked transform.
    Engine::GameObject* Get(Types::Items item, Engine::Vector3 position) override;
    void Release(Types::Items item, Engine::GameObject* obj) override;

protected:
    void Awake() override;

private:
    std::map<Types::Items, std::string> _templates;
};

}  // namespace Multiplayer
