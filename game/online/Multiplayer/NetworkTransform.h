// The networked pose of an object: its authority writes its position and rotation every networked
// tick, and every other peer puts its copy where the authority's is. A teleport is a jump the
// others make at once rather than a move.
//
// The declared defaults are the pose the object has when it is spawned, so a peer that makes the
// object from its template finds it where the spawner put it, and a later joiner where it is now.
// Rotations travel as the quaternion's x, y and z with w kept non-negative (w follows from them).
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "game/online/Multiplayer/NetworkBehaviour.h"

namespace Multiplayer {

class NetworkTransform : public NetworkBehaviour {
public:
    NetworkTransform();

    // On the authority (or before spawning): moves the object there at once.
    void Teleport(Engine::Vector3 position);
    void Teleport(Engine::Vector3 position, Engine::Quaternion rotation);
    // Where the object was spawned (its position until then).
    Engine::Vector3 SpawnPosition() const;
    // How many teleports the authority has made.
    int TeleportCount() const { return GetInt(_teleports); }

    static Engine::Vector3 PackRotation(Engine::Quaternion rotation);
    static Engine::Quaternion UnpackRotation(Engine::Vector3 packed);

protected:
    void CaptureDefaults() override;
    void Spawned() override;
    void FixedUpdateNetwork(float deltaTime) override;

private:
    void Write();
    void Follow();

    Property _position, _rotation, _teleports;
};

}  // namespace Multiplayer
