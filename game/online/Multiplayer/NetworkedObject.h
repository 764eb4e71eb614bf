// A game object that is one networked object of the session: the scene side of an
// Engine::NetworkObject, carrying the networked behaviours of its object.
//
// Its behaviours (the NetworkBehaviour components of the same game object, in component order) share
// its network id and its state authority; their networked properties and remote calls are laid out
// one behaviour after the other in that order, which is the same on every peer because every peer
// builds the object from the same scene or template. A scene-placed object has an authored SceneId
// (1 to 65535, the same on every peer) and is declared to the session when one runs; a spawned one
// (SceneId 0) is made by SessionRunner::Spawn on one peer and from its template on the others.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkObject.h"

namespace Multiplayer {

class NetworkBehaviour;
class SessionRunner;

class NetworkedObject : public Engine::Component {
public:
    // Authored: the scene order for a scene-placed object, 0 for one made by a spawn.
    Engine::NetworkId SceneId = 0;
    // Authored: the object's Engine::Wire::ObjectFlags (despawn with its authority, by id, ...).
    uint8_t Flags = 0;
    // For a PLAYER_CHARACTER: the property index (over all behaviours) of its "standing" bool.
    uint8_t StandingProperty = 0;

    bool HasSpawned() const { return _object != nullptr; }
    // False for an object that is not spawned, released or held by another peer.
    bool HasStateAuthority() const { return _object && _object->HasStateAuthority(); }
    Engine::NetworkId Id() const { return _object ? _object->Id() : Engine::Wire::NO_OBJECT; }
    // The session's object while spawned, else null; good until Despawned.
    Engine::NetworkObject* Object() const { return _object; }
    // The template it was spawned from (empty for a scene-placed object).
    const std::string& TemplateName() const { return _templateName; }

    // The session runner it is bound to (or, for a scene-placed one, will be declared to).
    SessionRunner* Runner() const;

    bool RequestStateAuthority() { return _object && _object->RequestStateAuthority(); }
    bool ReleaseStateAuthority() { return _object && _object->ReleaseStateAuthority(); }

    const std::vector<NetworkBehaviour*>& Behaviours() const { return _behaviours; }
    // The properties of all its behaviours.
    size_t PropertyCount() const;
    template <class T>
    T* Behaviour() const {
        for (NetworkBehaviour* behaviour : _behaviours) {
            if (auto* found = dynamic_cast<T*>(behaviour)) return found;
        }
        return nullptr;
    }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    friend class SessionRunner;
    friend class NetworkBehaviour;

    // Lays out the behaviours' properties and calls; false (with an error) past the wire's limits.
    bool Collect();
    Engine::Wire::ObjectDeclaration Declaration();
    void Bind(Engine::NetworkObject& object);
    void Unbind(bool despawned = true);

    std::vector<NetworkBehaviour*> _behaviours;
    bool _collected = false;
    bool _valid = false;
    bool _destroyOnDespawn = false;
    std::string _templateName;
    Engine::NetworkObject* _object = nullptr;
    Engine::Ref<SessionRunner> _runner;
};

}  // namespace Multiplayer
