#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace Engine {

namespace {

// Sweeps run in the order of a few centimetres, so a hit this close to tangent is a graze, not a
// wall: taking it would stop a capsule that slides along a surface.
constexpr float GRAZE = 1e-3f;
constexpr int SLIDE_ITERATIONS = 4;
constexpr int DEPENETRATION_ITERATIONS = 3;
constexpr float PENETRATION_TOLERANCE = 1e-4f;

bool Solid(const btCollisionObject* object) {
    return !(object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

// Closest solid hit of a capsule sweep, other than the controller itself, facing the motion.
class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const btCollisionObject* self, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), _self(self), _direction((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != _self && Solid(object);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (normal.dot(_direction) > -GRAZE) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const btCollisionObject* _self;
    btVector3 _direction;
};

// The push that takes the controller out of every solid collider it overlaps: per collider the
// deepest point, summed over colliders.
class PenetrationCallback : public btCollisionWorld::ContactResultCallback {
public:
    explicit PenetrationCallback(const btCollisionObject* self) : _self(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != _self && Solid(object);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        float depth = -point.getDistance();
        if (depth <= PENETRATION_TOLERANCE) return 0;
        // The normal points from b to a; the controller moves away from the other collider.
        bool selfIsA = a->getCollisionObject() == _self;
        const btCollisionObject* other = selfIsA ? b->getCollisionObject() : a->getCollisionObject();
        btVector3 push = (selfIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB) * depth;
        for (auto& entry : _deepest) {
            if (entry.first == other) {
                if (push.length2() > entry.second.length2()) entry.second = push;
                return 0;
            }
        }
        _deepest.emplace_back(other, push);
        return 0;
    }

    btVector3 Total() const {
        btVector3 total(0, 0, 0);
        for (const auto& entry : _deepest) total += entry.second;
        return total;
    }
    bool Any() const { return !_deepest.empty(); }

private:
    const btCollisionObject* _self;
    std::vector<std::pair<const btCollisionObject*, btVector3>> _deepest;
};

class GroundRayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    GroundRayCallback(const btCollisionObject* self, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), _self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != _self && Solid(object);
    }

private:
    const btCollisionObject* _self;
};

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Settings

void CharacterController::SetRadius(float radius) {
    _radius = radius;
    Rebuild();
}

void CharacterController::SetHeight(float height) {
    _height = height;
    Rebuild();
}

void CharacterController::SetStepOffset(float stepOffset) { _stepOffset = std::max(0.0f, stepOffset); }

void CharacterController::SetSlopeLimit(float degrees) { _slopeLimit = Mathf::Clamp(degrees, 0.0f, 90.0f); }

void CharacterController::SetSkinWidth(float skinWidth) { _skinWidth = std::max(0.001f, skinWidth); }

std::unique_ptr<btCollisionShape> CharacterController::BuildShape(Vector3 scale) {
    float radius = std::max(std::fabs(_radius) * std::max(scale.x, scale.z), 0.001f);
    float cylinder = std::max(std::fabs(_height) * scale.y - 2.0f * radius, 0.0f);
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

bool CharacterController::Walkable(Vector3 normal) const {
    return normal.y >= std::cos(_slopeLimit * Mathf::DEG2RAD) - 1e-4f;
}

// ---------------------------------------------------------------------------------------------
// Moving

CharacterController::Sweep CharacterController::Cast(Vector3 from, Vector3 direction, float distance) const {
    // The sweep reaches one skin further than the move, so a surface within the skin of where
    // the move ends still counts as touched (a character standing on a floor is grounded).
    const float reach = distance + _skinWidth;
    btVector3 a = ToBullet(from);
    btVector3 b = ToBullet(from + direction * reach);
    SweepCallback callback(bulletObject(), a, b);
    btTransform start(btQuaternion::getIdentity(), a);
    btTransform end(btQuaternion::getIdentity(), b);
    PhysicsWorld::Get().bullet().convexSweepTest(static_cast<const btConvexShape*>(bulletShape()), start, end,
                                                 callback);
    if (!callback.hasHit()) return {distance, false, {}, {}};
    float hitDistance = callback.m_closestHitFraction * reach;
    return {Mathf::Clamp(hitDistance - _skinWidth, 0.0f, distance), true, FromBullet(callback.m_hitNormalWorld),
            FromBullet(callback.m_hitPointWorld)};
}

Vector3 CharacterController::Depenetrate(Vector3 centre) const {
    // A teleport or a kinematic body may have left the capsule inside something; sweeps cannot
    // get out of that on their own (they stop at once toward the inside), so push out first.
    btCollisionObject* self = bulletObject();
    btDiscreteDynamicsWorld& world = PhysicsWorld::Get().bullet();
    for (int i = 0; i < DEPENETRATION_ITERATIONS; ++i) {
        self->setWorldTransform(ToBullet(centre, Quaternion::Identity()));
        PenetrationCallback callback(self);
        world.contactTest(self, callback);
        if (!callback.Any()) break;
        centre += FromBullet(callback.Total());
    }
    return centre;
}

CharacterController::Sweep CharacterController::GroundUnder(const Sweep& landing, Vector3 centre) const {
    // The capsule's round bottom meets a ledge's edge with a tilted normal, and Bullet rounds
    // box edges, so the contact tells neither the ground's slope nor its height: ask the surface
    // itself, just past the contact, away from the capsule's axis.
    Vector3 out(landing.point.x - centre.x, 0.0f, landing.point.z - centre.z);
    out = out.Normalized();
    Vector3 origin = landing.point + out * 0.005f + Vector3::Up() * 0.05f;
    btVector3 from = ToBullet(origin);
    btVector3 to = ToBullet(origin + Vector3::Down() * 0.1f);
    GroundRayCallback callback(bulletObject(), from, to);
    PhysicsWorld::Get().bullet().rayTest(from, to, callback);
    if (!callback.hasHit()) return landing;
    return {0.0f, true, FromBullet(callback.m_hitNormalWorld), FromBullet(callback.m_hitPointWorld)};
}

Vector3 CharacterController::Attempt(Vector3 start, Vector3 motion, bool step, CollisionFlags& flags,
                                     bool& refused) const {
    Vector3 position = start;
    const float up = std::max(motion.y, 0.0f);
    const float down = std::max(-motion.y, 0.0f);
    const float lift = step ? _stepOffset : 0.0f;

    // Up: the caller's upward motion plus the lift that lets the side pass clear a low ledge.
    float stepped = 0.0f;
    if (up + lift > 0.0f) {
        Sweep sweep = Cast(position, Vector3::Up(), up + lift);
        position.y += sweep.travel;
        if (sweep.hit && up > 0.0f) flags |= CollisionFlags::Above;
        stepped = sweep.travel - std::min(sweep.travel, up);
    }

    // Sides: collide and slide. Along ground too steep to walk the slide stays horizontal, so
    // such a slope acts as a wall; along walkable ground it follows the slope.
    const auto* capsule = static_cast<const btCapsuleShape*>(bulletShape());
    const float startFeet = start.y - capsule->getHalfHeight() - capsule->getRadius();
    // A walkable slope touches the capsule's bottom at most this high above its lowest point.
    const float slopeContact = capsule->getRadius() * (1.0f - std::cos(_slopeLimit * Mathf::DEG2RAD));
    const float climbable = std::max(_stepOffset, slopeContact) + 1e-3f;
    Vector3 horizontal(motion.x, 0.0f, motion.z);
    const Vector3 heading = horizontal.Normalized();
    Vector3 remaining = horizontal;
    for (int i = 0; i < SLIDE_ITERATIONS; ++i) {
        float length = remaining.Magnitude();
        if (length < 1e-6f) break;
        Vector3 direction = remaining / length;
        Sweep sweep = Cast(position, direction, length);
        position += direction * sweep.travel;
        if (!sweep.hit) break;
        Vector3 normal = sweep.normal;
        // The round bottom meets a ledge's edge with a gentle normal: only as high as a step may
        // such a contact lift the capsule, higher it is a wall like any other.
        if (Walkable(normal) && sweep.point.y - startFeet <= climbable) {
            flags |= CollisionFlags::Below;
        } else {
            flags |= CollisionFlags::Sides;
            normal.y = 0.0f;
            if (normal.SqrMagnitude() < 1e-8f) break;
            normal = normal.Normalized();
        }
        Vector3 left = direction * (length - sweep.travel);
        left -= normal * Vector3::Dot(left, normal);
        // Never slide back against the way the caller asked to go (it would jitter in corners).
        if (Vector3::Dot(left, heading) <= 1e-6f) break;
        remaining = left;
    }

    // Down: the caller's downward motion plus the lift given back.
    const float drop = stepped + down;
    if (drop > 0.0f) {
        Sweep sweep = Cast(position, Vector3::Down(), drop);
        position.y -= sweep.travel;
        if (sweep.hit) {
            flags |= CollisionFlags::Below;
            // A lift may only put the capsule on ground it could have walked onto: no higher
            // than a step, and not too steep. The round bottom can also come down on the edge of
            // a ledge too high to step on, which then carries it up a little every move.
            if (step && position.y > start.y + 1e-4f) {
                Sweep ground = GroundUnder(sweep, position);
                if (ground.point.y - startFeet > climbable || !Walkable(ground.normal)) refused = true;
            }
        }
    }
    return position;
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    if (!isActiveAndEnabled() || !isInWorld() || !Finite(motion)) return CollisionFlags::None;
    PhysicsWorld::Get().SyncArrivals();
    const Vector3 origin = WorldCenter();
    const Vector3 centreOffset = origin - transform().position();
    const Vector3 start = Depenetrate(origin);

    const bool horizontal = motion.x * motion.x + motion.z * motion.z > 1e-12f;
    const bool step = isGrounded() && horizontal && _stepOffset > 0.0f;
    CollisionFlags flags = CollisionFlags::None;
    bool refused = false;
    Vector3 end = Attempt(start, motion, step, flags, refused);
    if (refused) {
        // The lift carried the capsule where it may not step: walk without it, so that the
        // ledge or slope stops the character like a wall.
        flags = CollisionFlags::None;
        end = Attempt(start, motion, false, flags, refused);
    }

    Place(end);
    transform().SetPosition(end - centreOffset);
    _flags = flags;
    float delta = Time::deltaTime();
    _velocity = delta > 0.0f ? (end - origin) / delta : Vector3::Zero();
    return flags;
}

void CharacterController::Place(Vector3 centre) {
    btCollisionObject* self = bulletObject();
    self->setWorldTransform(ToBullet(centre, Quaternion::Identity()));
    PhysicsWorld::Get().bullet().updateSingleAabb(self);
    MarkPlaced(centre, Quaternion::Identity());
}

}  // namespace Engine
