/*
 * Holds one object's property values and handlers, while the runner owns the session, the queue of
 * writes and the network. A write passes the checks in Set, changes the local value at once and is
 * queued through the runner's MarkDirty; the runner sends it later and then calls the change
 * handler. Authority requests and remote calls go straight to the runner by id.
 */
#include "engine/net/NetworkObject.h"

#include "engine/net/NetworkRunner.h"

namespace Engine {

NetworkObject::NetworkObject(NetworkRunner& runner, NetworkId id, Wire::ObjectDeclaration declaration)
    : _runner(runner), _id(id), _declaration(std::move(declaration)) {
    _values = _declaration.defaults;
    // Parallel to the values, one flag per property: MarkDirty indexes it without a bounds check.
    _dirty.assign(_values.size(), false);
}

bool NetworkObject::HasStateAuthority() const {
    // NO_PLAYER is ruled out first because the runner's local player is also NO_PLAYER outside a
    // session, and a released object would otherwise match it.
    return _authority != NO_PLAYER && !_authorityLeft && _authority == _runner.LocalPlayer() && _runner.IsRunning();
}

const Wire::PropertyValue* NetworkObject::Get(size_t index) const {
    return index < _values.size() ? &_values[index] : nullptr;
}

const Wire::PropertyValue* NetworkObject::Default(size_t index) const {
    return index < _declaration.defaults.size() ? &_declaration.defaults[index] : nullptr;
}

namespace {

template <class T>
T Read(const Wire::PropertyValue* value, T fallback) {
    if (value == nullptr) return fallback;
    // No conversion takes place: GetFloat on an int property gives the fallback.
    const T* typed = std::get_if<T>(value);
    return typed ? *typed : fallback;
}

}  // namespace

bool NetworkObject::GetBool(size_t index, bool fallback) const { return Read(Get(index), fallback); }
int32_t NetworkObject::GetInt(size_t index, int32_t fallback) const { return Read(Get(index), fallback); }
float NetworkObject::GetFloat(size_t index, float fallback) const { return Read(Get(index), fallback); }
Vector3 NetworkObject::GetVector(size_t index, Vector3 fallback) const { return Read(Get(index), fallback); }

const Wire::IntArray& NetworkObject::GetIntArray(size_t index) const {
    // Static, because the function returns a reference that must outlive the call.
    static const Wire::IntArray EMPTY;
    const Wire::PropertyValue* value = Get(index);
    const Wire::IntArray* array = value ? std::get_if<Wire::IntArray>(value) : nullptr;
    return array ? *array : EMPTY;
}

bool NetworkObject::Set(size_t index, Wire::PropertyValue value) {
    if (!HasStateAuthority() || index >= _values.size() || !Wire::SameShape(_values[index], value)) return false;
    // Writing the value already held succeeds without queueing, so no update is sent and no
    // handler runs.
    if (Wire::SameValue(_values[index], value)) return true;
    _values[index] = std::move(value);
    _runner.MarkDirty(*this, index);
    return true;
}

void NetworkObject::OnChanged(size_t index, ChangeHandler handler) {
    if (handler) {
        _changeHandlers[index] = std::move(handler);
    } else {
        _changeHandlers.erase(index);
    }
}

void NetworkObject::OnRpc(uint8_t index, RpcHandler handler) {
    if (index > Wire::MAX_RPC_INDEX) return;
    if (handler) {
        _rpcHandlers[index] = std::move(handler);
    } else {
        _rpcHandlers.erase(index);
    }
}

bool NetworkObject::RequestStateAuthority() { return _runner.RequestStateAuthority(_id); }
bool NetworkObject::ReleaseStateAuthority() { return _runner.ReleaseStateAuthority(_id); }
bool NetworkObject::Rpc(uint8_t index, Wire::RpcArgument argument) {
    return _runner.Rpc(_id, index, std::move(argument));
}

}  // namespace Engine
