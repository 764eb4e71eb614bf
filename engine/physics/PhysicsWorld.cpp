#include "engine/physics/internal/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

namespace {

// A collider's own static object (a trigger or solid geometry): its pose and box change only
// when its collider places it. Bodies and controllers move inside the step.
bool PlacedByItsCollider(const btCollisionObject* object) {
    if (object->getInternalType() != btCollisionObject::CO_COLLISION_OBJECT) return false;
    const int flags = object->getCollisionFlags();
    return (flags & btCollisionObject::CF_STATIC_OBJECT) != 0 && (flags & btCollisionObject::CF_KINEMATIC_OBJECT) == 0;
}

class ColliderWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // The collider refreshes its object's box whenever it places it (and a trigger's when it
    // joins), so Bullet recomputing the box of every awake trigger at each step would only find
    // the same box again.
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (PlacedByItsCollider(object)) continue;
            if (m_forceUpdateAllAabbs || object->isActive()) updateSingleAabb(object);
        }
    }
};

// Bullet's default pools hold 4096 contact manifolds and as many pair algorithms, a few megabytes
// made and written at once, where a floor keeps well under a hundred. Past its pool the dispatcher
// takes what it needs from the heap, so the pools only have to cover the usual case.
constexpr int CONTACT_POOL = 256;

btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = CONTACT_POOL;
    info.m_defaultMaxCollisionAlgorithmPoolSize = CONTACT_POOL;
    return info;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

PhysicsWorld::PhysicsWorld()
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _world(
          std::make_unique<ColliderWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _configuration.get())) {
    _world->setGravity(ToBullet(_gravity));
    // Sleeping static geometry is refreshed by the sync when it moves; only awake objects need
    // their boxes recomputed at every step.
    _world->setForceUpdateAllAabbs(false);
    _dispatcher->setNearCallback(&PhysicsWorld::NearCallback);
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    _gravity = gravity;
    _world->setGravity(ToBullet(gravity));  // bodies that ignore gravity keep their zero
}

// ---------------------------------------------------------------------------------------------
// Membership

void PhysicsWorld::Register(Collider* collider) {
    if (std::find(_colliders.begin(), _colliders.end(), collider) == _colliders.end()) _colliders.push_back(collider);
    _newColliders.push_back(collider);
    RetainHook();
}

void PhysicsWorld::Unregister(Collider* collider) {
    std::erase(_colliders, collider);
    std::erase(_newColliders, collider);
    ReleaseHook();
}

void PhysicsWorld::Register(Rigidbody* body) {
    if (std::find(_bodies.begin(), _bodies.end(), body) == _bodies.end()) _bodies.push_back(body);
    _newBodies.push_back(body);
    RetainHook();
}

void PhysicsWorld::Unregister(Rigidbody* body) {
    std::erase(_bodies, body);
    std::erase(_newBodies, body);
    ReleaseHook();
}

void PhysicsWorld::RetainHook() {
    if (_stepHook.IsActive()) return;
    _stepHook = World::Current().OnPhase(FramePhase::FixedStep, [this] { Step(Time::deltaTime()); });
}

void PhysicsWorld::ReleaseHook() {
    // The last collider leaving takes the step away; the next one to arrive subscribes afresh.
    if (registeredCount() > 0) return;
    _stepHook.Reset();
}

void PhysicsWorld::AddObject(btCollisionObject* object, int group) {
    _world->addCollisionObject(object, group, PhysicsGroup::MaskFor(group));
    // Adding gives the bare box, which Bullet's next step would widen by the contact threshold
    // for an awake trigger; ColliderWorld leaves triggers to their colliders, so widen it now.
    if (PlacedByItsCollider(object) && object->isActive()) _world->updateSingleAabb(object);
}

void PhysicsWorld::RemoveObject(btCollisionObject* object) { _world->removeCollisionObject(object); }

void PhysicsWorld::AddBody(btRigidBody* body, int group) {
    _world->addRigidBody(body, group, PhysicsGroup::MaskFor(group));
}

void PhysicsWorld::RemoveBody(btRigidBody* body) { _world->removeRigidBody(body); }

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::SyncTransforms() {
    // Index loops: a rebuild re-adds Bullet objects but never changes these lists.
    for (size_t i = 0; i < _colliders.size(); ++i) _colliders[i]->SyncToTransform();
    for (size_t i = 0; i < _bodies.size(); ++i) _bodies[i]->SyncFromTransform();
    _newColliders.clear();
    _newBodies.clear();
}

void PhysicsWorld::SyncArrivals() {
    if (_newColliders.empty() && _newBodies.empty()) return;
    for (size_t i = 0; i < _newColliders.size(); ++i) _newColliders[i]->SyncToTransform();
    for (size_t i = 0; i < _newBodies.size(); ++i) _newBodies[i]->SyncFromTransform();
    _newColliders.clear();
    _newBodies.clear();
}

void PhysicsWorld::Step(float seconds) {
    if (!(seconds > 0.0f)) return;
    SyncTransforms();
    for (Rigidbody* body : _bodies) body->BeforeStep(seconds);
    // One Bullet step of exactly the fixed step: the frame loop already does the fixed-step
    // accounting, so Bullet must neither subdivide nor interpolate.
    ++_collisionPass;
    _world->stepSimulation(seconds, 0, seconds);
    for (Rigidbody* body : _bodies) body->AfterStep();
    CollectTriggerContacts();
    _triggers.Dispatch();
}

bool PhysicsWorld::StillSince(const btCollisionObject* object) const {
    if (!PlacedByItsCollider(object)) return false;
    const Collider* collider = ColliderOf(object);
    return collider && collider->_placedPass < _collisionPass;
}

void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
    // Two static objects that have not moved since their pair was last compared would give the
    // same contacts again: their manifold already holds them. A pair that has never been compared
    // has no algorithm yet; a shape, trigger or membership change re-adds the object, and with
    // it the pair.
    const PhysicsWorld& world = Get();
    if (pair.m_algorithm && world.StillSince(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject)) &&
        world.StillSince(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject))) {
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

namespace {

bool BoxesMeet(const btCollisionObject* a, const btCollisionObject* b) {
    const btBroadphaseProxy* pa = a->getBroadphaseHandle();
    const btBroadphaseProxy* pb = b->getBroadphaseHandle();
    if (!pa || !pb) return false;
    return TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax);
}

}  // namespace

void PhysicsWorld::CollectTriggerContacts() {
    _triggers.BeginStep();
    const int count = _dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(i);
        Collider* a = ColliderOf(manifold->getBody0());
        Collider* b = ColliderOf(manifold->getBody1());
        if (!a || !b || (!a->isTrigger() && !b->isTrigger())) continue;
        // The broadphase drops pairs that no longer overlap a few at a time (a tenth of them a
        // step, from where its last clean-up stopped), so a pair whose objects have parted may
        // still bring a manifold with the contacts of before: only boxes that meet now touch.
        if (!BoxesMeet(manifold->getBody0(), manifold->getBody1())) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            if (manifold->getContactPoint(p).getDistance() < 0.0f) {
                _triggers.Touch(a, b);
                break;
            }
        }
    }
}

bool PhysicsWorld::Bounds(btVector3& min, btVector3& max) const {
    if (_world->getNumCollisionObjects() == 0) return false;
    _broadphase->getBroadphaseAabb(min, max);
    return true;
}

}  // namespace Engine
