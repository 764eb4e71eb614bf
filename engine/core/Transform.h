// Position, rotation and scale of a game object, and its place in the parent/child hierarchy.
// World values are computed through the parent chain on each read (hierarchies are shallow).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Transform final : public Component {
public:
    Transform* parent() const { return _parent; }
    // Re-parents (null for the scene root). With `worldPositionStays` the world pose is kept and
    // the local pose recomputed; otherwise the local pose is kept. A parent inside this object's
    // own subtree is refused with a log error. Activation callbacks run when the move changes
    // whether the object is active in the hierarchy.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // The first direct child with that name, or null.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform* ancestor) const;

    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) {
        _localPosition = p;
        Touch();
    }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) {
        _localRotation = q.Normalized();
        Touch();
    }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        _localScale = s;
        Touch();
    }
    Vector3 localEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) {
        _localRotation = Quaternion::Euler(e);
        Touch();
    }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // Product of the scales up the chain (exact only without rotated non-uniform parents).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    // Turns so that forward points at `target` (world), with up as close to `worldUp` as it can be.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::Up());
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void Translate(Vector3 delta, bool worldSpace = false);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
    Vector3 TransformVector(Vector3 local) const;

    // Changes whenever the world pose may have: a local value or the parent of this transform or
    // of one above it changed. An equal stamp means an equal world pose, so per-frame readers can
    // keep what they computed from it.
    uint64_t poseStamp() const;
    // Changes whenever a local value or the parent of this transform changed (not above it).
    uint64_t localStamp() const { return _stamp; }

    // Where the renderer keeps this object's local-to-world matrix (column-major) with the pose
    // stamp it was made at, so that a chain is multiplied out once per change rather than once per
    // object under it per camera. Nothing in the core reads it.
    struct WorldMatrixCache {
        float m[16] = {};
        uint64_t stamp = 0;  // 0: never made
    };
    WorldMatrixCache& worldMatrixCache() const { return _worldCache; }

private:
    friend class GameObject;
    friend class World;
    Transform() = default;
    // Moves in the hierarchy without touching the pose or running activation callbacks.
    void SetParentRaw(Transform* parent);
    // Every change of a local value or of the parent goes through here.
    void Touch() { _stamp = ++s_lastStamp; }

    static inline uint64_t s_lastStamp = 0;

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
    uint64_t _stamp = ++s_lastStamp;
    mutable WorldMatrixCache _worldCache;
};

}  // namespace Engine
