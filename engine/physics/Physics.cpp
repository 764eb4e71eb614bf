/*
 * Answers ray and sphere queries against the Bullet world and passes gravity and sync requests on
 * to it. A ray is checked and cut to a finite segment, run through a callback that filters by
 * layer and trigger switch, and its hit fractions are turned back into points and distances. A
 * sphere overlap tests a temporary object that is never added to the world. Both kinds of query
 * call SyncArrivals before they test.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace Engine {

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whether a query with these settings sees `collider`.
bool Selected(const Collider* collider, int layerMask, bool includeTriggers) {
    if (!collider || (collider->isTrigger() && !includeTriggers)) return false;
    // The cast to unsigned makes this a logical shift, so layer 31 works like the others. A mask
    // of 5 (bits 0 and 2) selects layers 0 and 2.
    return (static_cast<uint32_t>(layerMask) >> collider->gameObject().layer()) & 1u;
}

const Collider* ColliderOfProxy(const btBroadphaseProxy* proxy) {
    return ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

struct RaySegment {
    btVector3 from;
    btVector3 to;
    // Metres between the two ends; a hit fraction times this gives the hit distance.
    float length;
};

// The part of the ray worth testing: from the origin up to `maxDistance`, cut where it leaves
// the box around everything, so that an unbounded ray stays a segment Bullet can handle with
// the precision of the scene's size.
bool MakeSegment(Vector3 origin, Vector3 direction, float maxDistance, RaySegment& segment) {
    // Infinity passes on purpose, as the cut below makes it finite; zero, negative and NaN
    // distances give no segment.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0.0f)) return false;
    Vector3 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f) return false;
    btVector3 min, max;
    PhysicsWorld& world = PhysicsWorld::Get();
    // Must come before Bounds, so that the box also covers new colliders; otherwise the ray could
    // be cut short of them.
    world.SyncArrivals();
    if (!world.Bounds(min, max)) return false;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {dir.x, dir.y, dir.z};
    // Only the exit is looked for; the segment still starts at the origin, however far ahead the
    // box lies. Along +x from 0, with a box from -10 to 10, the 1 m margin gives planes at -11 and
    // 11, so an unbounded ray ends at 11.
    float exit = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const float lo = min[axis] - 1.0f;
        const float hi = max[axis] + 1.0f;
        // Nearly parallel to this pair of planes: dividing would blow up, and a ray that starts
        // outside them does not come back in, so it misses everything.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < lo || o[axis] > hi) return false;
            continue;
        }
        float t0 = (lo - o[axis]) / d[axis];
        float t1 = (hi - o[axis]) / d[axis];
        // The larger of the two crossings is where the ray leaves this pair of planes, whichever
        // way it points; the smallest over the axes is where it leaves the box.
        exit = std::min(exit, std::max(t0, t1));
    }
    // Zero or less means the whole box lies behind the origin.
    if (!(exit > 0.0f)) return false;
    segment.from = ToBullet(origin);
    segment.to = ToBullet(origin + dir * exit);
    segment.length = exit;
    return true;
}

// The base class keeps the nearest hit and shortens the ray to it; this class adds only the choice
// of colliders.
class ClosestRay : public btCollisionWorld::ClosestRayResultCallback {
public:
    ClosestRay(const RaySegment& segment, int layerMask, bool includeTriggers)
        : ClosestRayResultCallback(segment.from, segment.to), _mask(layerMask), _triggers(includeTriggers) {}
    // Replaces Bullet's own group and mask test, so only the layer mask and the trigger switch
    // decide what the ray sees.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Selected(ColliderOfProxy(proxy), _mask, _triggers);
    }

private:
    int _mask;
    bool _triggers;
};

// Every object along the ray, each with its nearest hit (a mesh reports one hit per triangle).
class AllRays : public btCollisionWorld::RayResultCallback {
public:
    struct Entry {
        const btCollisionObject* object;
        float fraction;
        btVector3 normal;
    };

    AllRays(int layerMask, bool includeTriggers) : _mask(layerMask), _triggers(includeTriggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Selected(ColliderOfProxy(proxy), _mask, _triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Bullet may give the normal in the object's space; the object's rotation then turns it to
        // world space.
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        m_collisionObject = result.m_collisionObject;
        for (Entry& entry : entries) {
            if (entry.object == result.m_collisionObject) {
                // Triangles of one mesh can be reported in any order: hits at 0.6 and then 0.25
                // leave 0.25, with the normal that belongs to it.
                if (result.m_hitFraction < entry.fraction)
                    entry = {result.m_collisionObject, result.m_hitFraction, normal};
                return m_closestHitFraction;
            }
        }
        entries.push_back({result.m_collisionObject, result.m_hitFraction, normal});
        return m_closestHitFraction;  // stays 1: keep looking along the whole ray
    }

    std::vector<Entry> entries;

private:
    int _mask;
    bool _triggers;
};

// Gathers each collider that the probe penetrates, once, however many contact points Bullet
// reports for it.
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const btCollisionObject* probe, int layerMask, bool includeTriggers)
        : _probe(probe), _mask(layerMask), _triggers(includeTriggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Selected(ColliderOfProxy(proxy), _mask, _triggers);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // A negative distance is penetration depth. Bullet also reports points that are merely
        // close, and these, like an exact touch at 0, do not count as overlap.
        if (point.getDistance() >= 0.0f) return 0;
        // The probe can be on either side of the pair, so the other object has to be picked by
        // comparison.
        const btCollisionObject* other =
            a->getCollisionObject() == _probe ? b->getCollisionObject() : a->getCollisionObject();
        Collider* collider = ColliderOf(other);
        if (collider && std::find(found.begin(), found.end(), collider) == found.end()) found.push_back(collider);
        return 0;
    }

    std::vector<Collider*> found;

private:
    const btCollisionObject* _probe;
    int _mask;
    bool _triggers;
};

RaycastHit MakeHit(const RaySegment& segment, const btCollisionObject* object, float fraction,
                   const btVector3& normal) {
    RaycastHit hit;
    hit.point = FromBullet(segment.from.lerp(segment.to, fraction));
    hit.normal = FromBullet(normal.normalized());
    // A fraction of 0.25 on a 40 m segment is a hit at 10 m.
    hit.distance = fraction * segment.length;
    hit.collider = ColliderOf(object);
    return hit;
}

}  // namespace

// This and transform() need a collider, which a default RaycastHit lacks; only rigidbody() accepts
// a null one.
GameObject& RaycastHit::gameObject() const { return collider->gameObject(); }
Transform& RaycastHit::transform() const { return collider->transform(); }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                      bool includeTriggers) {
    RaySegment segment;
    if (!MakeSegment(origin, direction, maxDistance, segment)) return false;
    ClosestRay callback(segment, layerMask, includeTriggers);
    PhysicsWorld::Get().bullet().rayTest(segment.from, segment.to, callback);
    // On a miss `hit` keeps what the caller had in it.
    if (!callback.hasHit()) return false;
    hit = MakeHit(segment, callback.m_collisionObject, callback.m_closestHitFraction, callback.m_hitNormalWorld);
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            bool includeTriggers) {
    std::vector<RaycastHit> hits;
    RaySegment segment;
    if (!MakeSegment(origin, direction, maxDistance, segment)) return hits;
    AllRays callback(layerMask, includeTriggers);
    PhysicsWorld::Get().bullet().rayTest(segment.from, segment.to, callback);
    for (const auto& entry : callback.entries)
        hits.push_back(MakeHit(segment, entry.object, entry.fraction, entry.normal));
    // Entries stand in the order Bullet first met the objects; the stable sort keeps that order
    // for equal distances.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, bool includeTriggers) {
    if (!Finite(center) || !(radius > 0.0f) || !std::isfinite(radius)) return {};
    PhysicsWorld::Get().SyncArrivals();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    OverlapCallback callback(&probe, layerMask, includeTriggers);
    PhysicsWorld::Get().bullet().contactTest(&probe, callback);
    // Bullet's reporting order depends on its internal structures; sorting by instance ID makes
    // the result repeatable.
    std::sort(callback.found.begin(), callback.found.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return callback.found;
}

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(Vector3 gravity) {
    // A vector with a NaN or infinite part is ignored without a log entry, and the previous
    // gravity stays.
    if (Finite(gravity)) PhysicsWorld::Get().SetGravity(gravity);
}

// The queries above do not call this themselves, so code that has moved existing objects must do
// so first.
void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

}  // namespace Engine
