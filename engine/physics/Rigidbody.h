// A simulated body: gravity, forces, velocity and contacts move its object.
//
// The body takes its shape from the first enabled, solid (not trigger) box, sphere or capsule
// collider on its own object; without one it simulates nothing. Other colliders on the object
// and on its children follow the transform as usual. After each fixed step the simulation writes
// the body's pose to the transform; setting the transform's position or rotation in between
// teleports the body (its velocity is kept). A kinematic body is moved only by its transform
// (or MovePosition / MoveRotation) and pushes dynamic bodies out of its way. Bodies never sleep.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;

namespace Engine {

class Collider;

enum class ForceMode {
    Force,           // newtons, spread over the next fixed step (depends on mass)
    Acceleration,    // metres per second squared over the next fixed step (ignores mass)
    Impulse,         // newton-seconds, applied at once (depends on mass)
    VelocityChange,  // metres per second, applied at once (ignores mass)
};

// Axes the simulation may not move or turn the body along; combine with |.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Kilograms, above 0 (1 by default); a non-positive value is refused with a log error.
    float mass() const { return _mass; }
    void SetMass(float mass);

    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic);

    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);

    // Metres per second, world space. Setting it on a kinematic body does nothing.
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);

    // Per-second damping of linear / angular velocity (0 = none; defaults 0 and 0.05): each
    // step the velocity is divided by (1 + drag * step length).
    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);

    RigidbodyConstraints constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    bool freezeRotation() const { return HasFlag(_constraints, RigidbodyConstraints::FreezeRotation); }
    void SetFreezeRotation(bool freeze);

    // Forces act on dynamic bodies that are in the world; on kinematic or shapeless ones they
    // do nothing. World-space vectors; `position` is a world point.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // Newton-metres (or the matching unit of `mode`) about world axes.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // The object's world position and rotation (the transform's).
    Vector3 position() const;
    Quaternion rotation() const;
    // Places the object and its body at once (queries see it immediately). A kinematic body
    // pushes dynamic bodies along the way at the next step; a dynamic one is teleported.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // Whether a body is being simulated (enabled, active, with a usable collider).
    bool isSimulated() const { return _body != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider;
    friend class PhysicsWorld;

    // Picks the body collider again (colliders of the object changed) and builds a body for
    // it when the choice changed or `rebuild` asks for one (settings changed).
    void Refresh(bool rebuild = false);
    // `collider` is going away: the body lets go of it without picking another.
    void ReleaseCollider(Collider* collider);
    Collider* FindBodyCollider() const;
    void Build(Collider* collider);
    void TearDown();
    void ApplyFactors();
    void PlaceBody(bool teleport);

    // Around the fixed step (PhysicsWorld).
    void SyncFromTransform();
    void BeforeStep(float seconds);
    void AfterStep();

    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    // Velocities kept while there is no body, given to the next one.
    Vector3 _velocity;
    Vector3 _angularVelocity;

    bool _registered = false;
    std::unique_ptr<btRigidBody> _body;
    Collider* _bodyCollider = nullptr;
    // The transform's pose as the body last left it; a different one is a teleport.
    Vector3 _lastPosition;
    Quaternion _lastRotation;
    bool _warnedNoShape = false;
};

}  // namespace Engine
