/*
 * Gathers the networked behaviours of one game object, lays their properties and calls end to end,
 * and connects them to a session object. Collect() fixes the layout once, Declaration() turns it
 * into what the session is told, and Bind() and Unbind() open and close the period in which the
 * hooks run. Collect() must come before the other two steps, since they walk the list it fills.
 * The session's handlers hold a weak reference, because a hook may destroy this component.
 */
#include "game/online/Multiplayer/NetworkedObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/online/Multiplayer/NetworkBehaviour.h"
#include "game/online/Multiplayer/SessionRunner.h"

namespace Multiplayer {

namespace Wire = Engine::Wire;

void NetworkedObject::Awake() { Collect(); }

void NetworkedObject::Start() {
    // A spawned object (SceneId 0) is bound by SessionRunner instead, and one that failed
    // Collect() is kept out.
    if (SceneId == Wire::NO_OBJECT || !_valid) return;
    // The runner of the scene; a test's peer keeps its own runner above its objects.
    _runner = GetComponentInParent<SessionRunner>();
    if (!_runner) _runner = SessionRunner::Current();
    if (_runner) _runner->AddSceneObject(*this);
}

void NetworkedObject::OnDestroy() {
    if (_runner) _runner->RemoveSceneObject(*this);
    // Its behaviours go with it: only the session's handlers are let go, no hook runs.
    Unbind(false);
}

bool NetworkedObject::Collect() {
    // Both Awake() and SessionRunner call this; later calls repeat the first answer, so the layout
    // stays fixed and an error is logged once.
    if (_collected) return _valid;
    _collected = true;
    _behaviours = gameObject().GetComponents<NetworkBehaviour>();
    size_t properties = 0;
    size_t rpcs = 0;
    for (NetworkBehaviour* behaviour : _behaviours) {
        properties += behaviour->PropertyCount();
        rpcs += behaviour->RpcCount();
    }
    // Call indices start at 0, so one more call fits than the highest index.
    _valid = properties <= Wire::MAX_OBJECT_PROPERTIES && rpcs <= size_t{Wire::MAX_RPC_INDEX} + 1 &&
             SceneId < Wire::SCENE_ID_LIMIT;
    if (!_valid) {
        Engine::Log::Error("NetworkedObject " + name() + ": " + std::to_string(properties) + " properties and " +
                           std::to_string(rpcs) + " remote calls (scene id " + std::to_string(SceneId) +
                           ") do not fit one networked object; it stays out of the session");
    }
    return _valid;
}

Wire::ObjectDeclaration NetworkedObject::Declaration() {
    // Runs before the defaults are read below, so that state copied by the hooks is part of the
    // declaration.
    for (NetworkBehaviour* behaviour : _behaviours) behaviour->CaptureDefaults();
    Wire::ObjectDeclaration declaration;
    declaration.templateName = _templateName.empty() ? std::string("scene") : _templateName;
    declaration.flags = Flags;
    declaration.standingProperty = StandingProperty;
    // The same order as in Bind(), so a default's place in this list equals the property's index
    // on the session's object.
    for (const NetworkBehaviour* behaviour : _behaviours) {
        for (const auto& property : behaviour->_properties) declaration.defaults.push_back(property.value);
    }
    return declaration;
}

SessionRunner* NetworkedObject::Runner() const { return _runner.Get(); }

size_t NetworkedObject::PropertyCount() const {
    size_t count = 0;
    for (const NetworkBehaviour* behaviour : _behaviours) count += behaviour->PropertyCount();
    return count;
}

// Gives each behaviour the offset of its first property and call. With 3 properties in the first
// behaviour and 2 in the second, the bases are 0 and 3, so property 1 of the second is index 4 on
// the object.
void NetworkedObject::Bind(Engine::NetworkObject& object) {
    if (_object) return;
    _object = &object;
    size_t propertyBase = 0;
    uint8_t rpcBase = 0;
    for (NetworkBehaviour* behaviour : _behaviours) {
        behaviour->Bind(*this, object, propertyBase, rpcBase);
        propertyBase += behaviour->PropertyCount();
        rpcBase = static_cast<uint8_t>(rpcBase + behaviour->RpcCount());
    }
    // The handlers are stored in the session's object, which may outlive this component, so they
    // check this reference rather than capture a bare pointer.
    Engine::Ref<NetworkedObject> self(this);
    object.OnTick([self](Engine::NetworkObject&, float deltaTime) {
        NetworkedObject* owner = self.Get();
        if (!owner) return;
        // A behaviour's tick may despawn the object or end the session: stop as soon as it is gone.
        for (size_t i = 0; i < owner->_behaviours.size() && owner->_object; ++i) {
            owner->_behaviours[i]->FixedUpdateNetwork(deltaTime);
            // Looked up again after the hook, as the loop condition reads the owner's members.
            owner = self.Get();
            if (!owner) return;
        }
    });
    object.OnAuthorityChanged([self](Engine::NetworkObject&) {
        for (size_t i = 0; self.Get() && self->_object && i < self->_behaviours.size(); ++i) {
            self->_behaviours[i]->StateAuthorityChanged();
        }
    });
    // Comes last, so a hook finds all behaviours bound and the handlers in place; the loop ends if
    // a hook causes an unbind.
    for (size_t i = 0; _object && i < _behaviours.size(); ++i) _behaviours[i]->Spawned();
}

// The hooks run first, while reads and authority checks still reach the session's object. The
// handlers are removed next, and the pointer is cleared last.
void NetworkedObject::Unbind(bool despawned) {
    if (!_object) return;
    if (despawned) {
        for (NetworkBehaviour* behaviour : _behaviours) behaviour->Despawned();
    }
    _object->OnTick({});
    _object->OnAuthorityChanged({});
    for (NetworkBehaviour* behaviour : _behaviours) behaviour->Unbind();
    _object = nullptr;
}

}  // namespace Multiplayer
