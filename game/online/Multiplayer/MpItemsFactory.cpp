/*
 * Spawns run items into the session by kind and despawns them when they come back. Awake turns the
 * two authored lists into one lookup, the plain Get reads it and the positioned Get builds on
 * that, while Release chooses its route by who holds state authority. Failures are logged and end
 * in a null or an early return.
 */
#include "game/online/Multiplayer/MpItemsFactory.h"

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/online/Multiplayer/MpSpawner.h"
#include "game/online/Multiplayer/NetworkTransform.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/online/Multiplayer/SessionRunner.h"

namespace Multiplayer {

void MpItemsFactory::Awake() {
    _templates.clear();
    // Pairing stops at the shorter list: with 3 kinds and 2 templates the third kind gets no
    // entry, and Get logs an error for it. For a kind listed twice, emplace keeps the first
    // template.
    for (size_t i = 0; i < Items.size() && i < Templates.size(); ++i) _templates.emplace(Items[i], Templates[i]);
}

Engine::GameObject* MpItemsFactory::Get(Types::Items item) {
    auto found = _templates.find(item);
    if (found == _templates.end()) {
        Engine::Log::Error("MpItemsFactory: no template for " + std::string(Engine::ToString(item)));
        return nullptr;
    }
    SessionRunner* runner = Runner ? Runner.Get() : SessionRunner::Current();
    NetworkedObject* made = runner ? runner->Spawn(found->second, {}, Engine::Quaternion::Identity()) : nullptr;
    if (!made) {
        Engine::Log::Error("MpItemsFactory: " + found->second + " could not be spawned");
        return nullptr;
    }
    return &made->gameObject();
}

Engine::GameObject* MpItemsFactory::Get(Types::Items item, Engine::Vector3 position) {
    Engine::GameObject* object = Get(item);
    if (!object) return nullptr;
    if (auto* networked = object->GetComponent<NetworkTransform>()) networked->Teleport(position);
    return object;
}

void MpItemsFactory::Release(Types::Items, Engine::GameObject* obj) {
    auto* networked = obj ? obj->GetComponent<NetworkedObject>() : nullptr;
    // Null, an object without a NetworkedObject and one not spawned are dropped silently, as there
    // is nothing in the session to despawn.
    if (!networked || !networked->HasSpawned()) return;
    if (networked->HasStateAuthority()) {
        if (SessionRunner* runner = networked->Runner()) runner->Despawn(networked->Id());
    } else if (MpSpawner* spawner = MpSpawner::Current()) {
        spawner->RemoteDespawn(obj);
    } else {
        Engine::Log::Warning("MpItemsFactory: no floor spawner to give back an item this peer does not hold");
    }
}

}  // namespace Multiplayer
