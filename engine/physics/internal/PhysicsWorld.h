// The Bullet world behind the physics components: internal to engine/physics, never included by
// the public headers, so game code sees no Bullet type.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/physics/internal/TriggerContacts.h"

namespace Engine {

class Collider;
class Rigidbody;

inline btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// Broadphase groups. Only pairs that something reads are formed: a trigger with anything (its
// enter / stay / exit), a dynamic body with anything solid (its contacts). Queries (rays,
// sweeps, overlaps) filter on their own and see every group.
namespace PhysicsGroup {
inline constexpr int STATIC = 1 << 0;      // solid collider without a body (walls, props)
inline constexpr int TRIGGER = 1 << 1;     // trigger collider
inline constexpr int DYNAMIC = 1 << 2;     // simulated rigid body
inline constexpr int KINEMATIC = 1 << 3;   // kinematic rigid body
inline constexpr int CONTROLLER = 1 << 4;  // character controller capsule
inline constexpr int ALL = STATIC | TRIGGER | DYNAMIC | KINEMATIC | CONTROLLER;
inline int MaskFor(int group) { return (group == TRIGGER || group == DYNAMIC) ? ALL : (TRIGGER | DYNAMIC); }
}  // namespace PhysicsGroup

// The collider a Bullet object stands for (every object we add carries one).
inline Collider* ColliderOf(const btCollisionObject* object) {
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    btDiscreteDynamicsWorld& bullet() { return *_world; }
    TriggerContacts& triggers() { return _triggers; }

    Vector3 gravity() const { return _gravity; }
    void SetGravity(Vector3 gravity);

    // Colliders and bodies that take part; the fixed-step hook lives while there is any.
    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);

    void AddObject(btCollisionObject* object, int group);
    void RemoveObject(btCollisionObject* object);
    void AddBody(btRigidBody* body, int group);
    void RemoveBody(btRigidBody* body);

    // Brings every collider and kinematic body to its transform's pose and scale, and takes a
    // moved transform of a dynamic body as a teleport.
    void SyncTransforms();
    // The same for what arrived since the last sync only: objects are often placed right after
    // their colliders are added, and queries made before the next step should see them there.
    void SyncArrivals();
    // One simulation step of `seconds`: sync, integrate, write bodies back, trigger contacts.
    void Step(float seconds);

    // The box around everything in the world, for cutting unbounded rays; false when empty.
    bool Bounds(btVector3& min, btVector3& max) const;

    size_t registeredCount() const { return _colliders.size() + _bodies.size(); }

    // The collision pass that the next step runs: a collider placed now is compared afresh there.
    uint64_t nextCollisionPass() const { return _collisionPass + 1; }

private:
    PhysicsWorld();
    void RetainHook();
    void ReleaseHook();
    void CollectTriggerContacts();
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    bool StillSince(const btCollisionObject* object) const;

    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    TriggerContacts _triggers;
    std::vector<Collider*> _colliders;
    std::vector<Rigidbody*> _bodies;
    std::vector<Collider*> _newColliders;
    std::vector<Rigidbody*> _newBodies;
    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    Engine::Subscription _stepHook;
    uint64_t _collisionPass = 0;
};

}  // namespace Engine
