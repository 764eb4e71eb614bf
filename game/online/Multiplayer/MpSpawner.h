// The online floor's spawner: floor objects are networked objects of the session, made on this peer
// (which holds their authority) and from their templates on every other, and despawned by their
// authority, or through this spawner's authority by anyone.
//
// RpcDespawn(id) is honoured only for an object that allows a despawn by id (a spawnable floor
// object); anything else a peer names is refused with a warning, as the session server would.
#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "game/core/Common/Singleton.h"
#include "game/online/Multiplayer/NetworkBehaviour.h"

namespace Engine {
class GameObject;
}

namespace Multiplayer {

class MpSpawner : public NetworkBehaviour, public Common::SceneSingleton<MpSpawner> {
public:
    MpSpawner();

    // The template as a networked object at the pose; null when it cannot be spawned (logged).
    Engine::GameObject* Spawn(std::string_view templateName, Engine::Vector3 position, Engine::Quaternion rotation);
    // True for an object that is not networked.
    static bool HasAuthority(Engine::GameObject* object);
    // Despawns the object's networked object; an object that is not networked is left alone.
    void Despawn(Engine::GameObject* object);
    // Asks the spawner's authority to despawn it (nothing for an object that is not networked).
    void RemoteDespawn(Engine::GameObject* object);

protected:
    void Awake() override;

private:
    void DespawnById(const Arg& argument, Engine::PlayerId caller);

    RpcIndex _rpcDespawn;
};

}  // namespace Multiplayer
