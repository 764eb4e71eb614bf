/*
 * Keeps a Bullet body in step with an object's transform and turns settings, velocities and forces
 * into Bullet calls. Refresh picks a collider and hands it to Build, which takes its shape over;
 * TearDown undoes this and saves the motion for the next body. Around a fixed step, PhysicsWorld
 * calls SyncFromTransform to carry outside moves into Bullet, BeforeStep to apply drag, and
 * AfterStep to write the result back. The pair _lastPosition and _lastRotation is how a dynamic
 * body tells its own writes from someone else's, so code that moves both body and transform must
 * update it.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace Engine {

namespace {

// Exact comparison is enough, because the remembered pose is a copy of what the transform itself
// returned.
bool SameVector(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameRotation(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Keeps NaN and infinity out of Bullet, where one bad vector would spread through the body's
// velocity and pose.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Defined here, where btRigidBody is a complete type; the header only forward-declares it, which
// unique_ptr cannot destroy.
Rigidbody::Rigidbody() = default;

// Covers destruction while still enabled: PhysicsWorld holds raw pointers, so this one must leave
// its lists.
Rigidbody::~Rigidbody() {
    TearDown();
    if (_registered) PhysicsWorld::Get().Unregister(this);
}

void Rigidbody::OnEnable() {
    // Set before Refresh, which would otherwise tear down and return without building.
    _registered = true;
    PhysicsWorld::Get().Register(this);
    Refresh(true);
}

void Rigidbody::OnDisable() {
    // Cleared first, so a Refresh arriving from here on can only tear down, not build a new body.
    _registered = false;
    TearDown();
    PhysicsWorld::Get().Unregister(this);
}

// ---------------------------------------------------------------------------------------------
// Settings

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("Rigidbody.SetMass: the mass of '" + gameObject().name() + "' must be above 0");
        return;
    }
    _mass = mass;
    // A kinematic body keeps Bullet mass 0; the stored mass is used when it is next built as
    // dynamic.
    if (_body && !_isKinematic) {
        btVector3 inertia(0, 0, 0);
        _body->getCollisionShape()->calculateLocalInertia(mass, inertia);
        _body->setMassProps(mass, inertia);
        // The world-space inertia is cached by Bullet, so it has to be derived again from the new
        // local one.
        _body->updateInertiaTensor();
    }
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (_isKinematic == isKinematic) return;
    _isKinematic = isKinematic;
    // Mass, collision flags and group all differ between the two kinds, so the body is rebuilt
    // rather than patched.
    if (_body) Refresh(true);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (_body) ApplyFactors();
}

// Negative drag would speed the body up. NaN also ends as 0, because std::max keeps its first
// argument when the comparison fails.
void Rigidbody::SetDrag(float drag) { _drag = std::max(0.0f, drag); }
void Rigidbody::SetAngularDrag(float drag) { _angularDrag = std::max(0.0f, drag); }

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    if (_body) ApplyFactors();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    // Clears the three rotation bits and leaves the position bits alone. With FreezePositionY and
    // FreezeRotationX set (4 + 16 = 20), the mask leaves 4; freezing then gives 4 + 112 = 116.
    auto bits = static_cast<uint32_t>(_constraints) & ~static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
    if (freeze) bits |= static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
    SetConstraints(static_cast<RigidbodyConstraints>(bits));
}

// Needs a body. Bullet multiplies forces and impulses by these factors, so 0 on a frozen axis
// cancels them there and 1 lets them through.
void Rigidbody::ApplyFactors() {
    auto axis = [this](RigidbodyConstraints flag) { return HasFlag(_constraints, flag) ? 0.0f : 1.0f; };
    _body->setLinearFactor(btVector3(axis(RigidbodyConstraints::FreezePositionX),
                                     axis(RigidbodyConstraints::FreezePositionY),
                                     axis(RigidbodyConstraints::FreezePositionZ)));
    _body->setAngularFactor(btVector3(axis(RigidbodyConstraints::FreezeRotationX),
                                      axis(RigidbodyConstraints::FreezeRotationY),
                                      axis(RigidbodyConstraints::FreezeRotationZ)));
    int flags = _body->getFlags();
    if (_useGravity) {
        // The flag decides whether a later PhysicsWorld::SetGravity reaches this body; the current
        // value must still be set by hand, as changing the flag does not touch it.
        _body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        _body->setGravity(ToBullet(PhysicsWorld::Get().gravity()));
    } else {
        _body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        _body->setGravity(btVector3(0, 0, 0));
    }
}

// ---------------------------------------------------------------------------------------------
// Velocity and forces

Vector3 Rigidbody::velocity() const { return _body ? FromBullet(_body->getLinearVelocity()) : _velocity; }

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (!Finite(velocity) || _isKinematic) return;
    // Stored as well as applied, so that a velocity set before there is a body is given to it by
    // Build.
    _velocity = velocity;
    if (_body) _body->setLinearVelocity(ToBullet(velocity));
}

Vector3 Rigidbody::angularVelocity() const {
    return _body ? FromBullet(_body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (!Finite(velocity) || _isKinematic) return;
    _angularVelocity = velocity;
    if (_body) _body->setAngularVelocity(ToBullet(velocity));
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!_body || _isKinematic || !Finite(force)) return;
    btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            _body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass, so multiplying first cancels it: an acceleration of 3 on a
            // mass of 2 becomes a force of 6, and 6 / 2 is 3 again.
            _body->applyCentralForce(f * _mass);
            break;
        case ForceMode::Impulse:
            _body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            _body->applyCentralImpulse(f * _mass);
            break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (!_body || _isKinematic || !Finite(force) || !Finite(position)) return;
    btVector3 f = ToBullet(force);
    // Bullet wants the point relative to the centre of mass, which is the body's origin and so the
    // collider's centre, not the transform's position.
    btVector3 arm = ToBullet(position) - _body->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            _body->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            _body->applyForce(f * _mass, arm);
            break;
        case ForceMode::Impulse:
            _body->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            _body->applyImpulse(f * _mass, arm);
            break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!_body || _isKinematic || !Finite(torque)) return;
    btVector3 t = ToBullet(torque);
    // Mass-free modes need the world inertia: R * I * R^T applied to the vector.
    auto inertiaTimes = [this](const btVector3& v) {
        // Bullet stores the inertia as a diagonal in body axes: turn the vector into them, scale
        // each component, and turn it back.
        const btMatrix3x3& basis = _body->getWorldTransform().getBasis();
        btVector3 local = basis.transpose() * v;
        btVector3 inertia = _body->getLocalInertia();
        return basis * btVector3(local.x() * inertia.x(), local.y() * inertia.y(), local.z() * inertia.z());
    };
    switch (mode) {
        case ForceMode::Force:
            _body->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            _body->applyTorque(inertiaTimes(t));
            break;
        case ForceMode::Impulse:
            _body->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Adds the change directly instead of passing through the inertia. Setting a velocity
            // bypasses the angular factor, so frozen axes are masked here.
            _body->setAngularVelocity(_body->getAngularVelocity() + t * _body->getAngularFactor());
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Pose

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::MovePosition(Vector3 position) {
    if (!Finite(position)) return;
    transform().SetPosition(position);
    // Only a dynamic body teleports; a kinematic one must keep its old pose as the start of the
    // push.
    if (_body) PlaceBody(!_isKinematic);
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    transform().SetRotation(rotation);
    if (_body) PlaceBody(!_isKinematic);
}

void Rigidbody::PlaceBody(bool teleport) {
    // The body sits at the collider's centre, which may be offset from the transform.
    btTransform pose = ToBullet(_bodyCollider->WorldCenter(), _bodyCollider->ShapeRotation());
    _body->setWorldTransform(pose);
    // A kinematic body keeps its previous pose as the interpolation start: Bullet derives the
    // velocity it pushes with from the difference at the next step.
    if (teleport) _body->setInterpolationWorldTransform(pose);
    // Refreshes the broadphase box now, so queries before the next step find the body at its new
    // place.
    PhysicsWorld::Get().bullet().updateSingleAabb(_body.get());
    // Marks the move as already handled; otherwise the next SyncFromTransform would take it for an
    // outside change and place the body again.
    _lastPosition = transform().position();
    _lastRotation = transform().rotation();
}

// ---------------------------------------------------------------------------------------------
// The Bullet body

Collider* Rigidbody::FindBodyCollider() const {
    // Component order decides: the first collider that passes the tests wins.
    for (const auto& component : gameObject().components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (!collider || !collider->_registered || collider->isTrigger() || collider->IsController()) continue;
        if (collider->_carrier && collider->_carrier != this) continue;  // a second Rigidbody on the object
        if (!collider->CanBeSimulated() || !collider->_shape) continue;
        return collider;
    }
    return nullptr;
}

void Rigidbody::Refresh(bool rebuild) {
    if (!_registered) {
        TearDown();
        return;
    }
    Collider* collider = FindBodyCollider();
    // A trigger or a second shape coming and going on the object changes nothing here; a new
    // body would lose the forces gathered for the next step.
    if (_body && collider == _bodyCollider && !rebuild) return;
    // Runs before Build so that the old body's velocities are saved for the new one and its
    // collider is given back.
    TearDown();
    if (!collider) {
        // A kinematic body without a shape is accepted silently, and a dynamic one warns only when
        // a solid collider that cannot be simulated explains the lack.
        if (!_warnedNoShape && !_isKinematic) {
            bool hasMesh = false;
            for (const auto& component : gameObject().components()) {
                auto* c = dynamic_cast<Collider*>(component.get());
                if (c && c->_registered && !c->isTrigger() && !c->CanBeSimulated()) hasMesh = true;
            }
            if (hasMesh) {
                _warnedNoShape = true;
                Log::Warning("Rigidbody: '" + gameObject().name() +
                             "' has only a mesh collider, which cannot be simulated; give it a box, sphere or capsule");
            }
        }
        return;
    }
    Build(collider);
}

void Rigidbody::ReleaseCollider(Collider* collider) {
    // Other colliders of the object are ignored, since the body does not use their shape.
    if (_bodyCollider == collider) TearDown();
}

void Rigidbody::Build(Collider* collider) {
    PhysicsWorld& world = PhysicsWorld::Get();
    // The collider's own object gives way to the body; TearDown makes the matching AttachOwnObject
    // call.
    collider->DetachOwnObject();
    collider->_carrier = this;
    _bodyCollider = collider;

    btCollisionShape* shape = collider->_shape.get();
    // Bullet takes mass 0 as immovable, which keeps forces and contacts from moving a kinematic
    // body.
    float mass = _isKinematic ? 0.0f : _mass;
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
    // No motion state is passed, so poses are exchanged directly through the body's world
    // transform.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = ToBullet(collider->WorldCenter(), collider->ShapeRotation());
    // Damping stays off in Bullet because BeforeStep applies drag itself.
    info.m_angularDamping = 0;
    info.m_linearDamping = 0;
    _body = std::make_unique<btRigidBody>(info);
    _body->setUserPointer(collider);
    if (_isKinematic) {
        // Mass 0 made Bullet flag the body as static; that flag is swapped for the kinematic one
        // before the body joins the world.
        int flags = _body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
        _body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        // Continuous collision for fast bodies: a sphere a little smaller than the shape is
        // swept when a step moves the body further than half its smallest extent.
        btVector3 min, max;
        shape->getAabb(btTransform::getIdentity(), min, max);
        btVector3 extent = max - min;
        float smallest = std::min(extent.x(), std::min(extent.y(), extent.z()));
        // For extents of 1, 2 and 0.5 the smallest is 0.5: sweeping starts beyond 0.25 of motion
        // in a step, with a sphere of radius 0.2.
        _body->setCcdMotionThreshold(smallest * 0.5f);
        _body->setCcdSweptSphereRadius(smallest * 0.4f);
    }
    _body->forceActivationState(DISABLE_DEACTIVATION);
    world.AddBody(_body.get(), _isKinematic ? PhysicsGroup::KINEMATIC : PhysicsGroup::DYNAMIC);
    // Must follow AddBody: on joining, Bullet gives a dynamic body the world's gravity, which
    // would overwrite the zero of one that ignores it.
    ApplyFactors();
    if (!_isKinematic) {
        _body->setLinearVelocity(ToBullet(_velocity));
        _body->setAngularVelocity(ToBullet(_angularVelocity));
    }
    _lastPosition = transform().position();
    _lastRotation = transform().rotation();
}

void Rigidbody::TearDown() {
    if (!_body) return;
    // The next body starts with this one's motion; a kinematic body's only came from its moves.
    bool simulated = !_body->isKinematicObject();
    // Asks the body, not _isKinematic, because SetIsKinematic has already changed the member. A
    // body made kinematic and then dynamic again therefore starts at rest.
    _velocity = simulated ? FromBullet(_body->getLinearVelocity()) : Vector3::Zero();
    _angularVelocity = simulated ? FromBullet(_body->getAngularVelocity()) : Vector3::Zero();
    // The Bullet world holds a raw pointer, so removal has to come before the body is destroyed.
    PhysicsWorld::Get().RemoveBody(_body.get());
    _body.reset();
    Collider* collider = _bodyCollider;
    // Cleared before the collider is called below, so that it finds this Rigidbody already without
    // body or collider.
    _bodyCollider = nullptr;
    if (collider) {
        collider->_carrier = nullptr;
        collider->AttachOwnObject();  // back on its own, if it still takes part
    }
}

// ---------------------------------------------------------------------------------------------
// Around the fixed step

void Rigidbody::SyncFromTransform() {
    if (!_body) return;
    if (_bodyCollider->ScaleChanged()) {
        _bodyCollider->Rebuild();  // rebuilds this body around the new shape
        return;
    }
    if (_isKinematic) {
        btTransform pose = ToBullet(_bodyCollider->WorldCenter(), _bodyCollider->ShapeRotation());
        const btTransform& current = _body->getWorldTransform();
        // An unmoved body skips the box update. When it did move, the interpolation pose is left
        // alone so that Bullet can derive the pushing velocity.
        if (current.getOrigin() == pose.getOrigin() && current.getRotation() == pose.getRotation()) return;
        _body->setWorldTransform(pose);
        PhysicsWorld::Get().bullet().updateSingleAabb(_body.get());
        return;
    }
    // The transform still holds what the last step or placement left unless someone else moved it.
    Vector3 p = transform().position();
    Quaternion r = transform().rotation();
    if (!SameVector(p, _lastPosition) || !SameRotation(r, _lastRotation)) PlaceBody(true);
}

void Rigidbody::BeforeStep(float seconds) {
    if (!_body || _isKinematic) return;
    // Dividing cannot reverse the motion however large the drag is: with drag 2 and a step of
    // 0.02, a speed of 10 becomes 10 / 1.04, about 9.62.
    if (_drag > 0.0f) _body->setLinearVelocity(_body->getLinearVelocity() / (1.0f + _drag * seconds));
    if (_angularDrag > 0.0f) _body->setAngularVelocity(_body->getAngularVelocity() / (1.0f + _angularDrag * seconds));
}

void Rigidbody::AfterStep() {
    if (!_body || _isKinematic) return;
    const btTransform& pose = _body->getWorldTransform();
    Quaternion rotation = FromBullet(pose.getRotation());
    Transform& t = transform();
    // Undoes the collider's offset: with centre (0, 1, 0), scale 2 and no rotation, a body at (5,
    // 7, 0) puts the transform at (5, 5, 0).
    Vector3 offset = rotation * Vector3::Scale(_bodyCollider->center(), t.lossyScale());
    t.SetRotation(rotation);
    t.SetPosition(FromBullet(pose.getOrigin()) - offset);
    // Read back rather than copied from the values written, so rounding inside the transform is
    // not mistaken for a teleport at the next step.
    _lastPosition = t.position();
    _lastRotation = t.rotation();
    // Bullet refreshes boxes before it detects contacts; queries made before the next step
    // must see where the body went.
    PhysicsWorld::Get().bullet().updateSingleAabb(_body.get());
}

}  // namespace Engine
