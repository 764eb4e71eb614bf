/*
 * Maps a behaviour's own property and call indices onto the numbering of the network object it
 * shares with other behaviours. Declarations come first; Bind then adds a base to each index and
 * hooks the callbacks, and Unbind copies the values back and unhooks them. While no object is
 * bound, reads and writes use the declared values, but remote calls are refused.
 */
#include "game/online/Multiplayer/NetworkBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/online/Multiplayer/SessionRunner.h"

namespace Multiplayer {

using Engine::Wire::PropertyValue;

bool NetworkBehaviour::HasSpawned() const { return _object != nullptr; }

bool NetworkBehaviour::HasStateAuthority() const { return _object && _object->HasStateAuthority(); }

Engine::NetworkId NetworkBehaviour::Id() const { return _object ? _object->Id() : Engine::Wire::NO_OBJECT; }

Engine::NetworkObject* NetworkBehaviour::Object() const { return _object; }

// Before Bind the owner is looked up on the same game object; after Unbind the stored owner is
// kept.
NetworkedObject* NetworkBehaviour::Networked() const { return _owner ? _owner : GetComponent<NetworkedObject>(); }

SessionRunner* NetworkBehaviour::Runner() const {
    NetworkedObject* networked = Networked();
    return networked ? networked->Runner() : nullptr;
}

Engine::PlayerId NetworkBehaviour::StateAuthority() const {
    return _object ? _object->StateAuthority() : Engine::NO_PLAYER;
}

bool NetworkBehaviour::RequestStateAuthority() { return _object && _object->RequestStateAuthority(); }

bool NetworkBehaviour::ReleaseStateAuthority() { return _object && _object->ReleaseStateAuthority(); }

// The result is the position in this behaviour's list: with a property base of 4, index 1 is the
// object's property 5. A property declared after Bind would get no change callback.
NetworkBehaviour::Property NetworkBehaviour::DeclareProperty(std::string name, PropertyValue defaultValue,
                                                             std::function<void()> render) {
    _properties.push_back({std::move(name), std::move(defaultValue), std::move(render)});
    return _properties.size() - 1;
}

NetworkBehaviour::RpcIndex NetworkBehaviour::DeclareRpc(RpcBody body) {
    _rpcs.push_back(std::move(body));
    return static_cast<RpcIndex>(_rpcs.size() - 1);
}

// Falls back to the declared value when no object is bound or the object has no such property; an
// undeclared index then throws from at().
const PropertyValue& NetworkBehaviour::Get(Property property) const {
    if (_object) {
        if (const PropertyValue* value = _object->Get(_propertyBase + property)) return *value;
    }
    return _properties.at(property).value;
}

namespace {

// A value held as another type reads as zero or false instead of throwing.
template <class T>
T Read(const PropertyValue& value) {
    const T* typed = std::get_if<T>(&value);
    return typed ? *typed : T{};
}

}  // namespace

bool NetworkBehaviour::GetBool(Property property) const { return Read<bool>(Get(property)); }
int32_t NetworkBehaviour::GetInt(Property property) const { return Read<int32_t>(Get(property)); }
float NetworkBehaviour::GetFloat(Property property) const { return Read<float>(Get(property)); }
Engine::Vector3 NetworkBehaviour::GetVector(Property property) const { return Read<Engine::Vector3>(Get(property)); }

const Engine::Wire::IntArray& NetworkBehaviour::GetIntArray(Property property) const {
    // Static, because the caller receives a reference that must outlive this call.
    static const Engine::Wire::IntArray EMPTY;
    const auto* array = std::get_if<Engine::Wire::IntArray>(&Get(property));
    return array ? *array : EMPTY;
}

bool NetworkBehaviour::Set(Property property, PropertyValue value) {
    if (property >= _properties.size()) return false;
    if (_object) return _object->Set(_propertyBase + property, std::move(value));
    PropertyValue& stored = _properties[property].value;
    // A value of another shape is refused, so the stored one keeps the shape it was declared with.
    if (!Engine::Wire::SameShape(stored, value)) return false;
    stored = std::move(value);
    return true;
}

bool NetworkBehaviour::Rpc(RpcIndex rpc, Arg argument) {
    // A call made before the spawn is dropped, not queued; the false result is the only sign.
    if (!_object || rpc >= _rpcs.size()) return false;
    return _object->Rpc(static_cast<uint8_t>(_rpcBase + rpc), std::move(argument));
}

void NetworkBehaviour::Bind(NetworkedObject& owner, Engine::NetworkObject& object, size_t propertyBase,
                            uint8_t rpcBase) {
    _owner = &owner;
    _object = &object;
    _propertyBase = propertyBase;
    _rpcBase = rpcBase;
    for (size_t i = 0; i < _properties.size(); ++i) {
        if (!_properties[i].render) continue;
        // The hooks capture this behaviour, so Unbind has to clear them before it goes away.
        object.OnChanged(_propertyBase + i, [this, i](Engine::NetworkObject&) {
            if (_properties[i].render) _properties[i].render();
        });
    }
    // Writes made between the spawn and its arrival went to the defaults: the authority makes them now.
    if (object.HasStateAuthority()) {
        for (size_t i = 0; i < _properties.size(); ++i) {
            const PropertyValue* current = object.Get(_propertyBase + i);
            // Only values that differ are written. A peer without authority skips this step: its
            // earlier local writes stop being read, as Get now answers from the object.
            if (current && !Engine::Wire::SameValue(*current, _properties[i].value)) {
                object.Set(_propertyBase + i, _properties[i].value);
            }
        }
    }
    for (size_t i = 0; i < _rpcs.size(); ++i) {
        // The base plus the index is narrowed to a byte, so the object's call numbers must stay
        // within 255 or they would wrap onto others.
        object.OnRpc(static_cast<uint8_t>(_rpcBase + i),
                     [this, i](Engine::NetworkObject&, const Arg& argument, Engine::PlayerId caller) {
                         _rpcs[i](argument, caller);
                     });
    }
}

void NetworkBehaviour::Unbind() {
    // A second Unbind does nothing.
    if (!_object) return;
    // The values live on as the defaults a later spawn of this object starts from.
    for (size_t i = 0; i < _properties.size(); ++i) {
        if (const PropertyValue* value = _object->Get(_propertyBase + i)) _properties[i].value = *value;
        _object->OnChanged(_propertyBase + i, {});
    }
    for (size_t i = 0; i < _rpcs.size(); ++i) _object->OnRpc(static_cast<uint8_t>(_rpcBase + i), {});
    // Cleared last, since the loops above still need the object; from here HasSpawned is false.
    _object = nullptr;
}

}  // namespace Multiplayer
