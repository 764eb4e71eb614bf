#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace Engine {

namespace {

bool SameVector(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameRotation(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
    // Normally OnDisable has already taken the collider out; this covers a collider freed
    // while still registered, so the world never keeps a pointer to it.
    Leave(false);
    if (_carrier) _carrier->ReleaseCollider(this);
}

void Collider::SetCenter(Vector3 center) {
    _center = center;
    _syncedStamp = 0;
    if (_carrier) {
        _carrier->Refresh(true);
    } else if (_objectInWorld) {
        SyncToTransform();
    }
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger && !AcceptsTrigger()) {
        Log::Error("SetIsTrigger: the collider of '" + gameObject().name() + "' cannot be a trigger");
        return;
    }
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    // Its kind of Bullet object changes; its pairs carry on and are settled at the next step.
    Rebuild();
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponent<Rigidbody>(); }

bool Collider::isInWorld() const { return _registered && (_objectInWorld || _carrier); }

Quaternion Collider::ShapeRotation() const { return transform().rotation(); }

Vector3 Collider::WorldCenter() const { return transform().TransformPoint(_center); }

void Collider::MarkPlaced(Vector3 position, Quaternion rotation) {
    _placedPosition = position;
    _placedRotation = rotation;
    _placedPass = PhysicsWorld::Get().nextCollisionPass();
    _syncedStamp = 0;  // a pose given by other code than the sync is checked afresh
}

Vector3 Collider::ShapeScale() const {
    Vector3 s = transform().lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

bool Collider::ScaleChanged() const { return !SameVector(ShapeScale(), _shapeScale); }

void Collider::OnEnable() {
    _registered = true;
    PhysicsWorld::Get().Register(this);
    EnsureShape();
    AttachOwnObject();
    RefreshBody();
}

void Collider::OnDisable() { Leave(true); }

void Collider::Leave(bool notify) {
    if (!_registered) return;
    _registered = false;
    if (_carrier) RefreshBody();  // the body lets go of this shape (and may pick another)
    DetachOwnObject();
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Unregister(this);
    world.triggers().EndPairsOf(this, notify);
}

void Collider::DetachSilently() {
    Leave(false);
    if (_carrier) _carrier->ReleaseCollider(this);
    _shape.reset();
}

bool Collider::EnsureShape() {
    if (_shape && !ScaleChanged()) return true;
    _shape.reset();  // a shape may read data that its replacement's build discards
    _shapeScale = ShapeScale();
    _shape = BuildShape(_shapeScale);
    return _shape != nullptr;
}

void Collider::Rebuild() {
    if (!_registered) {
        _shape.reset();  // built afresh when the collider next takes part
        return;
    }
    DetachOwnObject();
    Rigidbody* carrier = _carrier;
    if (carrier) carrier->ReleaseCollider(this);
    _shape.reset();
    EnsureShape();
    AttachOwnObject();
    RefreshBody();
}

void Collider::AttachOwnObject() {
    if (!_registered || _carrier || _objectInWorld || !_shape) return;
    if (!_object) _object = std::make_unique<btCollisionObject>();
    _object->setCollisionShape(_shape.get());
    _object->setUserPointer(this);
    int group;
    int flags = 0;
    if (IsController()) {
        group = PhysicsGroup::CONTROLLER;
        flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    } else if (_isTrigger) {
        group = PhysicsGroup::TRIGGER;
        flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    } else {
        group = PhysicsGroup::STATIC;
        flags = btCollisionObject::CF_STATIC_OBJECT;
    }
    _object->setCollisionFlags(flags);
    // Solid static geometry sleeps: Bullet then skips it when it refreshes boxes and never pairs
    // two sleeping objects, and the sync refreshes it whenever its transform moves. Triggers and
    // controllers stay awake so that they pair with sleeping geometry too.
    _object->forceActivationState(group == PhysicsGroup::STATIC ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    Vector3 position = WorldCenter();
    Quaternion rotation = ShapeRotation();
    _object->setWorldTransform(ToBullet(position, rotation));
    MarkPlaced(position, rotation);
    PhysicsWorld::Get().AddObject(_object.get(), group);
    _objectInWorld = true;
}

void Collider::DetachOwnObject() {
    if (!_objectInWorld) return;
    PhysicsWorld::Get().RemoveObject(_object.get());
    _objectInWorld = false;
}

void Collider::RefreshBody() {
    if (Rigidbody* body = gameObject().GetComponent<Rigidbody>()) body->Refresh();
}

void Collider::SyncToTransform() {
    if (!_registered || _carrier) return;  // a carried shape moves with its body
    // Most colliders sit still: nothing up their transform chain changed since the last sync.
    const uint64_t stamp = transform().poseStamp();
    if (_objectInWorld && stamp == _syncedStamp) return;
    if (ScaleChanged()) {
        Rebuild();
        return;
    }
    if (!_objectInWorld) return;
    Vector3 position = WorldCenter();
    Quaternion rotation = ShapeRotation();
    if (!SameVector(position, _placedPosition) || !SameRotation(rotation, _placedRotation)) {
        _object->setWorldTransform(ToBullet(position, rotation));
        PhysicsWorld::Get().bullet().updateSingleAabb(_object.get());
        MarkPlaced(position, rotation);
    }
    _syncedStamp = stamp;
}

}  // namespace Engine
