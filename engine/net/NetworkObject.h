// One networked object of a session as this peer sees it: its network id, its state authority,
// its networked properties with change callbacks, its tick and its remote calls.
//
// Objects exist only while spawned: the runner makes one when the session tells of it and destroys
// it after its despawn callback (or at shutdown), so a NetworkObject& is good until then and no
// longer. Only the state authority writes a property; every peer, the authority included, sees a
// change through the property's callback on the main thread (the authority's own writes at the end
// of the tick they were made in, other peers' as their updates arrive, tick by tick).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/net/Wire.h"

namespace Engine {

class NetworkRunner;

using NetworkId = uint32_t;
using Wire::NO_PLAYER;
using Wire::PlayerId;

class NetworkObject {
public:
    using ChangeHandler = std::function<void(NetworkObject& object)>;
    using TickHandler = std::function<void(NetworkObject& object, float deltaTime)>;
    using RpcHandler = std::function<void(NetworkObject& object, const Wire::RpcArgument& argument, PlayerId caller)>;

    NetworkObject(const NetworkObject&) = delete;
    NetworkObject& operator=(const NetworkObject&) = delete;

    NetworkId Id() const { return _id; }
    bool IsSceneObject() const { return _id < Wire::SCENE_ID_LIMIT; }
    const std::string& Template() const { return _declaration.templateName; }
    uint8_t Flags() const { return _declaration.flags; }

    // The peer that holds state authority, or NO_PLAYER while it is released. A leaver keeps being
    // reported until a remaining peer takes the object (AuthorityLeft tells).
    PlayerId StateAuthority() const { return _authority; }
    bool AuthorityLeft() const { return _authorityLeft; }
    bool HasStateAuthority() const;

    // Property index -> value; the defaults are the values the object was spawned with.
    size_t PropertyCount() const { return _values.size(); }
    const Wire::PropertyValue* Get(size_t index) const;
    const Wire::PropertyValue* Default(size_t index) const;
    // Typed reads; `fallback` for an index out of range or of another type.
    bool GetBool(size_t index, bool fallback = false) const;
    int32_t GetInt(size_t index, int32_t fallback = 0) const;
    float GetFloat(size_t index, float fallback = 0) const;
    Vector3 GetVector(size_t index, Vector3 fallback = {}) const;
    const Wire::IntArray& GetIntArray(size_t index) const;

    // Writes a property; only the state authority may, and only a value of the declared type (an
    // array of the declared length). False, and nothing written, otherwise.
    bool Set(size_t index, Wire::PropertyValue value);

    void OnChanged(size_t index, ChangeHandler handler);
    void OnAuthorityChanged(ChangeHandler handler) { _authorityHandler = std::move(handler); }
    void OnTick(TickHandler handler) { _tickHandler = std::move(handler); }
    // The body of remote call `index` (0 to 63, in the order the behaviour declares them).
    void OnRpc(uint8_t index, RpcHandler handler);

    bool RequestStateAuthority();
    bool ReleaseStateAuthority();
    // Calls remote call `index` on the state authority: at once when this peer is it, else sent.
    bool Rpc(uint8_t index, Wire::RpcArgument argument = {});

private:
    friend class NetworkRunner;
    NetworkObject(NetworkRunner& runner, NetworkId id, Wire::ObjectDeclaration declaration);

    NetworkRunner& _runner;
    NetworkId _id;
    Wire::ObjectDeclaration _declaration;
    std::vector<Wire::PropertyValue> _values;
    std::vector<bool> _dirty;
    PlayerId _authority = NO_PLAYER;
    bool _authorityLeft = false;
    bool _requestPending = false;
    std::map<size_t, ChangeHandler> _changeHandlers;
    std::map<uint8_t, RpcHandler> _rpcHandlers;
    ChangeHandler _authorityHandler;
    TickHandler _tickHandler;
};

}  // namespace Engine
