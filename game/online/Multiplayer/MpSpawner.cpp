/*
 * Creates and removes the session's floor objects through SessionRunner. Spawn makes one on this
 * peer and returns its game object. Removal has two routes: Despawn goes straight through the
 * object's runner, while RemoteDespawn calls this spawner's authority, where DespawnById looks the
 * object up by network id. MpSpawnerBehavior picks the route by HasAuthority.
 */
#include "game/online/Multiplayer/MpSpawner.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/online/Multiplayer/SessionRunner.h"

namespace Multiplayer {

namespace Wire = Engine::Wire;

MpSpawner::MpSpawner() {
    _rpcDespawn = DeclareRpc([this](const Arg& argument, Engine::PlayerId caller) { DespawnById(argument, caller); });
}

void MpSpawner::Awake() { BecomeCurrent(); }

Engine::GameObject* MpSpawner::Spawn(std::string_view templateName, Engine::Vector3 position,
                                     Engine::Quaternion rotation) {
    SessionRunner* runner = Runner();
    // The current session stands in when this spawner has no runner of its own.
    if (!runner) runner = SessionRunner::Current();
    if (!runner || !runner->IsRunning()) {
        Engine::Log::Error("MpSpawner: " + std::string(templateName) + " could not be spawned: no session running");
        return nullptr;
    }
    // An unknown or unfit template is logged where it is found out.
    NetworkedObject* made = runner->Spawn(std::string(templateName), position, rotation);
    if (!made) return nullptr;
    return &made->gameObject();
}

bool MpSpawner::HasAuthority(Engine::GameObject* object) {
    NetworkedObject* networked = object ? object->GetComponent<NetworkedObject>() : nullptr;
    // A null or non-networked object counts as held, so a caller that asks first takes the Despawn
    // route, which then leaves it alone.
    return !networked || networked->HasStateAuthority();
}

void MpSpawner::Despawn(Engine::GameObject* object) {
    NetworkedObject* networked = object ? object->GetComponent<NetworkedObject>() : nullptr;
    if (!networked || !networked->HasSpawned()) return;
    if (SessionRunner* runner = networked->Runner()) runner->Despawn(networked->Id());
}

void MpSpawner::RemoteDespawn(Engine::GameObject* object) {
    NetworkedObject* networked = object ? object->GetComponent<NetworkedObject>() : nullptr;
    if (!networked || !networked->HasSpawned()) return;
    Rpc(_rpcDespawn, Wire::NetworkRef{networked->Id()});
}

void MpSpawner::DespawnById(const Arg& argument, Engine::PlayerId caller) {
    const auto* ref = std::get_if<Wire::NetworkRef>(&argument);
    SessionRunner* runner = Runner();
    if (!ref || !runner) return;
    for (NetworkedObject* object : runner->Objects()) {
        // An id that matches no object, such as one already despawned by an earlier request,
        // passes without a log line.
        if (object->Id() != ref->id) continue;
        // The flag is read from this peer's copy of the object, not from anything the caller sent.
        if (!(object->Flags & Wire::DESPAWN_BY_ID)) {
            Engine::Log::Warning("MpSpawner: player " + std::to_string(caller) + " asked to despawn object " +
                                 std::to_string(ref->id) + ", which is no spawnable floor object; refused");
            return;
        }
        runner->Despawn(ref->id);
    }
}

}  // namespace Multiplayer
