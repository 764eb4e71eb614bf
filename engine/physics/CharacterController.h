// Moves a walking character by sweeping an upright capsule: it slides along walls, steps up low
// ledges, keeps off slopes steeper than its limit and reports what it touched.
//
// The capsule counts as a solid collider of its object: rays hit it, other controllers and
// rigid bodies are blocked by it, and trigger volumes report it. It is not simulated: only Move
// displaces it (gravity is the caller's job, a steady downward move each step), and setting
// the transform's position teleports it, the next Move starting from there. It keeps a gap of
// skinWidth from what it touches, so a character standing on a floor floats that much above it.
#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"

namespace Engine {

enum class CollisionFlags : uint8_t {
    None = 0,
    Sides = 1,  // the horizontal part of the move touched something
    Above = 2,  // the upward part touched a ceiling
    Below = 4,  // the downward part touched ground
};
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
inline bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) != 0;
}

class CharacterController final : public Collider {
public:
    CharacterController() = default;

    // Moves by `motion` (world metres) at once, stopping at and sliding along solid colliders;
    // triggers never block. Returns what the move touched. A disabled controller neither moves
    // nor blocks anything, and returns None.
    CollisionFlags Move(Vector3 motion);

    // Touched ground during the last Move.
    bool isGrounded() const { return HasFlag(_flags, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return _flags; }
    // Displacement of the last Move divided by the frame's delta time (metres per second; zero
    // when time stands still).
    Vector3 velocity() const { return _velocity; }

    // Metres in the object's local space: radius (0.5 by default) scaled by the larger
    // horizontal axis of the object's scale, height (2, end to end) by its vertical one, centre
    // (0, 0, 0). The capsule stays upright whatever the object's rotation.
    float radius() const { return _radius; }
    void SetRadius(float radius);
    float height() const { return _height; }
    void SetHeight(float height);
    // Highest ledge (metres, 0.3 by default) that a grounded horizontal move climbs.
    float stepOffset() const { return _stepOffset; }
    void SetStepOffset(float stepOffset);
    // Steepest ground (degrees from flat, 45 by default, 0..90) a move may climb.
    float slopeLimit() const { return _slopeLimit; }
    void SetSlopeLimit(float degrees);
    // Gap kept from touched surfaces (metres, 0.08 by default, at least 1 mm).
    float skinWidth() const { return _skinWidth; }
    void SetSkinWidth(float skinWidth);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;
    Quaternion ShapeRotation() const override { return Quaternion::Identity(); }
    bool AcceptsTrigger() const override { return false; }
    bool CanBeSimulated() const override { return false; }
    bool IsController() const override { return true; }

private:
    struct Sweep {
        float travel;  // how far the capsule may go (hit distance less the skin, within the move)
        bool hit;
        Vector3 normal;
        Vector3 point;
    };
    Sweep Cast(Vector3 from, Vector3 direction, float distance) const;
    Vector3 Depenetrate(Vector3 centre) const;
    Vector3 Attempt(Vector3 start, Vector3 motion, bool step, CollisionFlags& flags, bool& refused) const;
    bool Walkable(Vector3 normal) const;
    Sweep GroundUnder(const Sweep& landing, Vector3 centre) const;
    void Place(Vector3 centre);

    float _radius = 0.5f;
    float _height = 2.0f;
    float _stepOffset = 0.3f;
    float _slopeLimit = 45.0f;
    float _skinWidth = 0.08f;
    CollisionFlags _flags = CollisionFlags::None;
    Vector3 _velocity;
};

}  // namespace Engine
