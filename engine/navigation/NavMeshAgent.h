// Moves its object along paths on the navigation meshes toward a destination.
//
// Agents move once per frame, after every Update and before LateUpdate (a world Update hook),
// by the frame's scaled delta: fixed-step code that sets destinations sees them take effect in
// the same frame, and LateUpdate code sees where the agent ended up. The agent owns its
// object's position (and, with updateRotation, its heading) while enabled: when other code moves
// the transform, a move of up to 1 m sideways slides the agent along the mesh from where it was
// (it keeps its path and pace), a longer one is a Warp. Agents do not avoid each other.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"

namespace Engine {

class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // Plans a path from the agent to `target` and starts along it. Paths are planned here, at
    // once, so pathPending() is false when this returns. A target on an unreachable part of the
    // mesh gives a partial path to the nearest reachable point (pathStatus PathPartial) and
    // counts as success. False, with any old path dropped, when the agent is not on a mesh or
    // `target` is not near the agent's mesh.
    bool SetDestination(Vector3 target);
    // The last target asked for (world, metres).
    Vector3 destination() const { return _destination; }
    // Drops the path; the agent stands still until given a new destination.
    void ResetPath();

    bool pathPending() const { return false; }
    bool hasPath() const { return _hasPath; }
    NavMeshPathStatus pathStatus() const { return _hasPath ? _pathStatus : NavMeshPathStatus::PathInvalid; }
    // Metres along the path from the agent to its end; 0 without a path.
    float remainingDistance() const { return _hasPath ? _remaining : 0.0f; }
    // The corners still ahead, from the agent's position to the path's end; empty without a path.
    std::vector<Vector3> GetCorners() const;

    // Metres per second, >= 0: the top speed along the path.
    float speed() const { return _speed; }
    void SetSpeed(float metresPerSecond);
    // Degrees per second the heading turns toward the direction of travel.
    float angularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    // Metres per second squared, >= 0, for speeding up and (with autoBraking) slowing down.
    float acceleration() const { return _acceleration; }
    void SetAcceleration(float metresPerSecondSquared);
    // Metres, >= 0: the agent stops this far (along the path) before the path's end.
    float stoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float metres);
    // Slow down on the last stretch so that the stop lands where it should.
    bool autoBraking = true;
    // Turn the object's heading (about the world up axis) toward the direction of travel.
    bool updateRotation = true;

    // A stopped agent keeps its path but does not move along it; it stops at once.
    bool isStopped() const { return _isStopped; }
    void SetIsStopped(bool stopped);

    // World metres per second of the last frame's movement; zero while standing.
    Vector3 velocity() const { return _velocity; }
    // Sets the current velocity; only its length carries over, as the speed the agent goes on
    // from along its path (zero makes it start again from standing).
    void SetVelocity(Vector3 velocity);

    // Placed on a mesh: enabled, active and near a mesh when enabled or when meshes changed.
    bool isOnNavMesh() const;
    // Puts the agent (and its object) on the mesh point nearest `position` and re-plans to the
    // destination it was heading for. False, with nothing changed, when the agent is disabled or
    // `position` is not near any mesh.
    bool Warp(Vector3 position);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void ReplaceAgentsAfterMeshChange();
    struct Impl;
    static void StepAll(float deltaSeconds);
    bool Place(Vector3 position);
    bool Plan(Vector3 target);
    void Step(float deltaSeconds);
    void UpdateRemaining();
    void ClearPath();

    std::unique_ptr<Impl> _impl;
    // The straight path as planned, without its start; the agent walks it corner by corner.
    std::vector<Vector3> _corners;
    // Metres from corner i to the path's end.
    std::vector<float> _lengthAfter;
    size_t _nextCorner = 0;
    // The corner list was cut short on a very long path; it is planned again at its last corner.
    bool _truncated = false;
    int _stalls = 0;  // steps in a row held up short of the next corner
    Vector3 _destination;
    Vector3 _velocity;
    Vector3 _lastWritten;
    float _currentSpeed = 0.0f;
    float _remaining = 0.0f;
    float _speed = 3.5f;
    float _angularSpeed = 120.0f;
    float _acceleration = 8.0f;
    float _stoppingDistance = 0.0f;
    NavMeshPathStatus _pathStatus = NavMeshPathStatus::PathInvalid;
    bool _hasPath = false;
    bool _isStopped = false;
    bool _onMesh = false;
    bool _unplacedWarningDue = false;
};

}  // namespace Engine
