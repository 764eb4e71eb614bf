/*
 * On the authority, copies the engine transform into networked properties; on other peers, copies
 * those properties back onto the transform. Write() runs before the declaration and on each
 * networked tick, while Follow() runs at spawn and whenever a position or rotation change is
 * rendered. The authority checks keep the two directions apart, so a peer never overwrites its own
 * pose with the values it has just sent.
 */
#include "game/online/Multiplayer/NetworkTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Multiplayer {

using Engine::Quaternion;
using Engine::Vector3;

NetworkTransform::NetworkTransform() {
    _position = DeclareProperty("Position", Vector3{}, [this] { Follow(); });
    _rotation = DeclareProperty("Rotation", Vector3{}, [this] { Follow(); });
    _teleports = DeclareProperty("Teleports", int32_t{0});
}

Vector3 NetworkTransform::PackRotation(Quaternion q) {
    // Dividing by the length lets UnpackRotation() rebuild w from a unit quaternion. A zero,
    // infinite or NaN length gives the zero vector, which unpacks to the identity.
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(length > 0) || !std::isfinite(length)) return {};
    // q and -q are the same rotation, so negating all parts when w is negative loses nothing: (0,
    // 0.6, 0, -0.8) packs to (0, -0.6, 0), and w comes back as 0.8.
    const float sign = q.w < 0 ? -1.0f : 1.0f;
    return {sign * q.x / length, sign * q.y / length, sign * q.z / length};
}

Quaternion NetworkTransform::UnpackRotation(Vector3 p) {
    const float squares = p.x * p.x + p.y * p.y + p.z * p.z;
    if (!std::isfinite(squares)) return Quaternion::Identity();
    // Rounding can push the sum to 1 or beyond, where the square root below would be NaN; such
    // input becomes a half turn with w = 0.
    if (squares >= 1) {
        const float length = std::sqrt(squares);
        return {p.x / length, p.y / length, p.z / length, 0};
    }
    return {p.x, p.y, p.z, std::sqrt(1 - squares)};
}

Vector3 NetworkTransform::SpawnPosition() const {
    const Engine::NetworkObject* object = Object();
    // The session's object keeps the value it was spawned with, while GetVector() answers the
    // current one.
    const Engine::Wire::PropertyValue* spawned = object ? object->Default(Index(_position)) : nullptr;
    const Vector3* position = spawned ? std::get_if<Vector3>(spawned) : nullptr;
    return position ? *position : GetVector(_position);
}

void NetworkTransform::CaptureDefaults() { Write(); }

void NetworkTransform::Spawned() { Follow(); }

void NetworkTransform::FixedUpdateNetwork(float) {
    if (HasStateAuthority()) Write();
}

void NetworkTransform::Teleport(Vector3 position) { Teleport(position, transform().rotation()); }

void NetworkTransform::Teleport(Vector3 position, Quaternion rotation) {
    // Before spawning any peer may move the object, as Write() then sets the defaults.
    if (HasSpawned() && !HasStateAuthority()) return;
    transform().SetPositionAndRotation(position, rotation);
    Write();
    Set(_teleports, int32_t{TeleportCount() + 1});
}

void NetworkTransform::Write() {
    Set(_position, transform().position());
    Set(_rotation, PackRotation(transform().rotation()));
}

void NetworkTransform::Follow() {
    // Also reached through the render callbacks, which run on the authority too.
    if (HasStateAuthority() || !HasSpawned()) return;
    transform().SetPositionAndRotation(GetVector(_position), UnpackRotation(GetVector(_rotation)));
}

}  // namespace Multiplayer
