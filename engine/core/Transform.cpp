/*
 * Stores each pose as local values only: world getters recurse up through the parents, and world
 * setters convert back through the parent before storing. The parent pointer and the parent's
 * child list are two halves of one link, rewritten together by SetParentRaw, which SetParent wraps
 * with its cycle check, pose, scene and activation work. Changes to a local value or the parent
 * end in Touch, and poseStamp turns those stamps into one number for the whole chain.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

void Transform::SetParentRaw(Transform* parent) {
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    // Needed even though the local pose is unchanged: the new chain may carry lower stamps than
    // the old one, and poseStamp must still rise.
    Touch();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // A cycle would leave root() and the recursive world getters without an end.
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Log::Error("SetParent: '" + parent->gameObject().name() + "' is inside '" + gameObject().name() +
                   "'; an object cannot become its own descendant");
        return;
    }
    // Read before the move, while the old parent chain still defines the world pose.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    GameObject& go = gameObject();
    bool before = go.activeInHierarchy();
    int oldScene = go.sceneHandle();
    SetParentRaw(parent);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Scales multiply per axis, so world 6 under a parent of 2 needs local 3. On a zero parent
        // axis no quotient exists and the world value itself becomes the local one.
        Vector3 parentScale = parent ? parent->lossyScale() : Vector3::One();
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        _localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                       div(worldScale.z, parentScale.z)};
        Touch();
    }
    // A child lifted to the root stays in the scene it was part of.
    if (!parent) go._scene = oldScene;
    bool after = go.activeInHierarchy();
    // Runs last, so callbacks see the final parent, pose and scene.
    if (before != after) World::Current().Propagate(&go, after);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[index];
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the size is the last valid slot: in A B C, moving A to 9
    // clamps to 2 and gives B C A.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : _children)
        if (c->gameObject().name() == name) return c;
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then translate: unrotated, with scale 2 and position 5, local 1 becomes
    // 7.
    Vector3 p = _localPosition + _localRotation * Vector3::Scale(_localScale, local);
    return _parent ? _parent->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse, outermost parent first. An axis scaled to zero yields 0
// instead of a division by zero.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = _parent ? _parent->InverseTransformPoint(world) : world;
    Vector3 unrotated = Quaternion::Inverse(_localRotation) * (p - _localPosition);
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(unrotated.x, _localScale.x), div(unrotated.y, _localScale.y), div(unrotated.z, _localScale.z)};
}

Vector3 Transform::TransformVector(Vector3 local) const {
    // Subtracting the mapped origin cancels the translation and leaves rotation and scale.
    return TransformPoint(local) - TransformPoint(Vector3::Zero());
}

Vector3 Transform::position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void Transform::SetPosition(Vector3 p) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    Touch();
}

Quaternion Transform::rotation() const {
    return _parent ? (_parent->rotation() * _localRotation).Normalized() : _localRotation;
}

void Transform::SetRotation(Quaternion q) {
    _localRotation = _parent ? (Quaternion::Inverse(_parent->rotation()) * q).Normalized() : q.Normalized();
    Touch();
}

Vector3 Transform::lossyScale() const {
    return _parent ? Vector3::Scale(_parent->lossyScale(), _localScale) : _localScale;
}

uint64_t Transform::poseStamp() const {
    // Stamps only rise, so a change anywhere up the chain raises the highest of them.
    uint64_t stamp = _stamp;
    for (const Transform* t = _parent; t; t = t->_parent) stamp = std::max(stamp, t->_stamp);
    return stamp;
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    // Within about 1e-6 units there is no usable direction, so the rotation stays.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    if (worldSpace) {
        // Multiplying on the left turns about the world axes; on the right, below, about the
        // object's own.
        SetRotation(r * rotation());
    } else {
        _localRotation = (_localRotation * r).Normalized();
        Touch();
    }
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    // A local delta is rotated but not scaled, so its length counts in world units.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

}  // namespace Engine
