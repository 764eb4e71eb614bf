// The base of every networked behaviour (the Mp… classes): networked properties with declared
// defaults that only the state authority writes, change callbacks Render…, remote calls Rpc… to the
// authority, and the spawn, despawn, authority and tick hooks. Its game object carries a
// NetworkedObject, which binds it to the session's object.
//
//   class MpLamp : public Multiplayer::NetworkBehaviour {
//   public:
//       MpLamp() {
//           _isOn = DeclareProperty("IsOn", false, [this] { RenderIsOn(); });  // declare in order
//           _rpcSetOn = DeclareRpc([this](const Arg& a, Engine::PlayerId) { Set(_isOn, std::get<bool>(a)); });
//       }
//       bool IsOn() const { return GetBool(_isOn); }          // the default until spawned
//       void SetOn(bool on) { if (HasStateAuthority()) Set(_isOn, on); else Rpc(_rpcSetOn, on); }
//   private:
//       void RenderIsOn();                                      // on every peer, the authority's too
//       Property _isOn; RpcIndex _rpcSetOn;
//   };
//
// Before spawning there is no storage: a read answers the declared default and a write changes that
// default, which is what the object is spawned with (the plain field of the same name); at despawn
// the last values are copied back into the defaults. Declarations are made in the constructor, and
// their order is their identity on the wire, so every peer must declare the same ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/Wire.h"

namespace Multiplayer {

class NetworkedObject;
class SessionRunner;

class NetworkBehaviour : public Engine::Component {
public:
    using Property = size_t;
    using RpcIndex = uint8_t;
    using Arg = Engine::Wire::RpcArgument;
    using RpcBody = std::function<void(const Arg& argument, Engine::PlayerId caller)>;

    // The object exists, is bound to the session and valid.
    bool HasSpawned() const;
    // This peer holds the object's state authority; false for a missing, unspawned or released one.
    bool HasStateAuthority() const;
    Engine::NetworkId Id() const;
    Engine::NetworkObject* Object() const;
    NetworkedObject* Networked() const;
    // The session runner its object is bound to, or (scene-placed, not yet spawned) will be declared
    // to; null when there is none.
    SessionRunner* Runner() const;
    Engine::PlayerId StateAuthority() const;

    bool RequestStateAuthority();
    bool ReleaseStateAuthority();

    size_t PropertyCount() const { return _properties.size(); }
    const std::string& PropertyName(Property property) const { return _properties[property].name; }
    size_t RpcCount() const { return _rpcs.size(); }

protected:
    NetworkBehaviour() = default;

    Property DeclareProperty(std::string name, Engine::Wire::PropertyValue defaultValue,
                             std::function<void()> render = {});
    RpcIndex DeclareRpc(RpcBody body);

    const Engine::Wire::PropertyValue& Get(Property property) const;
    bool GetBool(Property property) const;
    int32_t GetInt(Property property) const;
    float GetFloat(Property property) const;
    Engine::Vector3 GetVector(Property property) const;
    const Engine::Wire::IntArray& GetIntArray(Property property) const;
    template <class E>
    E GetEnum(Property property) const {
        return static_cast<E>(GetInt(property));
    }

    // Spawned: only the authority writes (false otherwise, nothing written). Not yet spawned: sets
    // the default the object will be spawned with. A value of another type is refused either way.
    bool Set(Property property, Engine::Wire::PropertyValue value);
    template <class E>
    requires std::is_enum_v<E>
    bool SetEnum(Property property, E value) { return Set(property, static_cast<int32_t>(value)); }

    // The property's index on the session's object (behind the behaviours before this one).
    size_t Index(Property property) const { return _propertyBase + property; }

    // Runs the body at once when this peer is the authority, sends it otherwise; dropped (false)
    // when the object is not spawned or there is no connection.
    bool Rpc(RpcIndex rpc, Arg argument = {});

    // Just before the object is declared to the session (spawned or registered as a scene object):
    // the moment to copy plain state into the defaults it is spawned with.
    virtual void CaptureDefaults() {}
    // After the object was bound, on every peer (later joiners too), with the current values.
    virtual void Spawned() {}
    // Before the object goes (also at a shutdown); HasStateAuthority still answers.
    virtual void Despawned() {}
    virtual void StateAuthorityChanged() {}
    // Every networked tick while spawned, on every peer; each tests its own authority.
    virtual void FixedUpdateNetwork(float deltaTime) { (void)deltaTime; }

private:
    friend class NetworkedObject;

    struct PropertyDeclaration {
        std::string name;
        Engine::Wire::PropertyValue value;  // the default; the last value once despawned
        std::function<void()> render;
    };

    void Bind(NetworkedObject& owner, Engine::NetworkObject& object, size_t propertyBase, uint8_t rpcBase);
    void Unbind();

    std::vector<PropertyDeclaration> _properties;
    std::vector<RpcBody> _rpcs;
    NetworkedObject* _owner = nullptr;
    Engine::NetworkObject* _object = nullptr;
    size_t _propertyBase = 0;
    uint8_t _rpcBase = 0;
};

}  // namespace Multiplayer
