// Base of every collision shape attached to a game object: its place in the physics world,
// the trigger switch, and the pose it takes from its transform.
//
// A collider takes part while it is enabled on an active object, and in nothing otherwise. It
// is on its object's layer (read at each query, so a layer change applies at once). Without a
// Rigidbody it follows its transform: the pose and lossy scale are read before every fixed
// step, so objects moved by code are where their transforms are when the simulation runs.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCollisionObject;
class btCollisionShape;

namespace Engine {

class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    // Centre of the shape in the object's local space (metres, scaled with the object).
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 center);

    // A trigger blocks nothing; it reports the colliders that overlap it through
    // OnTriggerEnter / OnTriggerStay / OnTriggerExit to every component of both objects whose
    // own enabled switch is on (the trigger's object first), even while an object is being
    // deactivated or destroyed, so that all its components hear the exit.
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);

    // The Rigidbody on this collider's own object, or null.
    Rigidbody* attachedRigidbody() const;

    // Whether the collider is in the physics world now (enabled, active, with a usable shape).
    bool isInWorld() const;

protected:
    Collider();

    void OnEnable() override;
    void OnDisable() override;

    // The shape at world scale `scale` (the absolute lossy scale), centred on the collider's
    // centre; null when the settings give no usable shape.
    virtual std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) = 0;
    // World rotation of the shape; colliders turn with their object.
    virtual Quaternion ShapeRotation() const;
    // Character controllers are never triggers and never carried by a Rigidbody; mesh
    // colliders are static geometry only.
    virtual bool AcceptsTrigger() const { return true; }
    virtual bool CanBeSimulated() const { return true; }
    virtual bool IsController() const { return false; }

    // Settings that shape the collider changed: rebuild now, so queries see the change.
    void Rebuild();
    // Leaves the world without telling anyone; for subclasses whose shape data dies first.
    void DetachSilently();

    btCollisionObject* bulletObject() const { return _object.get(); }
    btCollisionShape* bulletShape() const { return _shape.get(); }
    // World pose of the shape's centre, from the transform.
    Vector3 WorldCenter() const;
    // Records the pose given to the own Bullet object, so the next sync knows it is current.
    void MarkPlaced(Vector3 position, Quaternion rotation);

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    void Leave(bool notify);
    bool EnsureShape();
    void AttachOwnObject();
    void DetachOwnObject();
    void RefreshBody();
    void SyncToTransform();
    Vector3 ShapeScale() const;
    bool ScaleChanged() const;

    Vector3 _center;
    bool _isTrigger = false;
    bool _registered = false;
    std::unique_ptr<btCollisionShape> _shape;
    Vector3 _shapeScale{1.0f, 1.0f, 1.0f};
    // Own Bullet object, in the world while the collider takes part on its own (not carried).
    std::unique_ptr<btCollisionObject> _object;
    bool _objectInWorld = false;
    // The Rigidbody whose body uses this collider's shape; the own object is out meanwhile.
    Rigidbody* _carrier = nullptr;
    Vector3 _placedPosition;
    Quaternion _placedRotation;
    // The collision pass that first sees the last placement.
    uint64_t _placedPass = 0;
    // The transform's pose stamp when the sync last found the own object at its pose; 0 when
    // the pose or centre has since been set another way.
    uint64_t _syncedStamp = 0;
};

}  // namespace Engine
