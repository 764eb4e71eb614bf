// Physics queries and settings: ray casts with layer masks, sphere overlaps, gravity.
//
// engine/physics owns collision and simulation, on Bullet: colliders (box, sphere, capsule,
// triangle mesh), trigger volumes, the character controller and rigid bodies. One physics world
// serves the object world for the life of the process; World::Reset leaves it empty (gravity is
// kept). Main thread only.
//
// Timing: the simulation runs in the FixedStep hook, after every FixedUpdate of the step:
// colliders take their transforms' poses, Bullet advances one fixed step, dynamic bodies write
// their poses back, then trigger callbacks run (enter in the first step of an overlap, stay in
// each later one, exit in the step it is gone; pairs in the order they began). A pair also ends
// at once when either collider stops taking part (disabled, deactivated, or destroyed at the end
// of the frame). At time scale 0 nothing moves and no trigger callback runs. Move and the
// queries act at once against the last step's poses, plus controllers' own moves and colliders
// added since; SyncTransforms makes them see other objects moved by code in between.
//
// Limits: single precision (stay within a few kilometres of the origin); bodies never sleep; a
// Rigidbody simulates one primitive shape of its own object; a trigger reports every collider it
// overlaps except its own object's, once per collider, and overlap means penetration, so volumes
// meant for characters must rise above a controller's skin; dynamic bodies reach triggers one
// step late (contacts are found before bodies move).
#pragma once

#include <limits>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;                 // world position of the hit
    Vector3 normal;                // surface normal there, facing the ray
    float distance = 0;            // metres from the ray's origin
    Collider* collider = nullptr;  // valid until the collider is freed; do not keep across frames

    GameObject& gameObject() const;
    Transform& transform() const;
    Rigidbody* rigidbody() const;
};

class Physics {
public:
    // Layer masks: bit n stands for layer n (0..31).
    static constexpr int ALL_LAYERS = ~0;
    static constexpr float INFINITY_DISTANCE = std::numeric_limits<float>::infinity();

    // The closest collider hit by the ray from `origin` along `direction` (normalised here;
    // a zero direction hits nothing) within `maxDistance` metres, among colliders on layers in
    // `layerMask`. Triggers are skipped unless `includeTriggers`. A ray that starts inside a
    // box, sphere, capsule or controller does not hit that collider.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                        bool includeTriggers = false);
    // Every collider the ray hits, once each (its nearest hit), nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = INFINITY_DISTANCE,
                                              int layerMask = ALL_LAYERS, bool includeTriggers = false);
    // The colliders overlapping the sphere (metres, world space), in order of creation.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = ALL_LAYERS,
                                                bool includeTriggers = false);

    // Metres per second squared, (0, -9.81, 0) by default; applies to bodies that use gravity.
    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);

    // Brings colliders and kinematic bodies to their transforms now (the fixed step does it
    // anyway), for queries made right after moving objects by code.
    static void SyncTransforms();
};

}  // namespace Engine
