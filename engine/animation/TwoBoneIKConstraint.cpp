#include "engine/animation/TwoBoneIKConstraint.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {
constexpr float TINY = 1e-5f;

// The part of `v` square to the unit `axis`, made unit; false when `v` lies along the axis.
bool Perpendicular(Vector3 axis, Vector3 v, Vector3& out) {
    Vector3 p = v - axis * Vector3::Dot(v, axis);
    if (p.SqrMagnitude() <= TINY * TINY) return false;
    out = p.Normalized();
    return true;
}
}  // namespace

void TwoBoneIKConstraint::Solve() {
    Transform* a = root.Get();
    Transform* b = mid.Get();
    Transform* c = tip.Get();
    Transform* t = target.Get();
    if (!a || !b || !c || !t) return;
    if (b == a || c == b || !b->IsChildOf(a) || !c->IsChildOf(b)) {
        if (!_reported) {
            Log::Error(Format("TwoBoneIKConstraint on '{0}': mid must be under root and tip under mid", name()));
            _reported = true;
        }
        return;
    }
    const Quaternion rootOwn = _root.Restore(*a);
    const Quaternion midOwn = _mid.Restore(*b);
    const Quaternion tipOwn = _tip.Restore(*c);
    if (weight() <= 0.0f) return;

    const Vector3 pa = a->position(), pb = b->position(), pc = c->position(), pt = t->position();
    const float upper = Vector3::Distance(pa, pb), lower = Vector3::Distance(pb, pc);
    const Vector3 toTarget = pt - pa;
    const float distance = toTarget.Magnitude();
    if (upper < TINY || lower < TINY || distance < TINY) return;
    const Vector3 dir = toTarget / distance;
    // The law of cosines gives the angle at the root for the reach the chain can make.
    const float reach = Mathf::Clamp(distance, std::fabs(upper - lower), upper + lower);
    const float cosRoot =
        Mathf::Clamp((upper * upper + reach * reach - lower * lower) / (2 * upper * reach), -1.0f, 1.0f);
    const float angle = std::acos(cosRoot);
    // The side the elbow goes to: toward the hint, else the way it is bent now, else (a straight
    // chain) the root's up, else any.
    Vector3 side;
    if (!Perpendicular(dir, (hint ? hint->position() : pb) - pa, side) && !Perpendicular(dir, a->up(), side) &&
        !Perpendicular(dir, Vector3::Cross(dir, std::fabs(dir.y) < 0.9f ? Vector3::Up() : Vector3::Right()), side))
        return;
    const Vector3 elbow = pa + (dir * std::cos(angle) + side * std::sin(angle)) * upper;

    a->SetRotation(Quaternion::FromToRotation(pb - pa, elbow - pa) * a->rotation());
    const Vector3 midNow = b->position();
    const Vector3 reached = pa + dir * reach;
    b->SetRotation(Quaternion::FromToRotation(c->position() - midNow, reached - midNow) * b->rotation());
    if (targetRotationWeight > 0.0f)
        c->SetRotation(Quaternion::Slerp(c->rotation(), t->rotation(), Mathf::Clamp01(targetRotationWeight)));

    const float w = weight();
    const Quaternion rootSolved = a->localRotation(), midSolved = b->localRotation(), tipSolved = c->localRotation();
    _root.Write(*a, Quaternion::Slerp(rootOwn, rootSolved, w));
    _mid.Write(*b, Quaternion::Slerp(midOwn, midSolved, w));
    _tip.Write(*c, Quaternion::Slerp(tipOwn, tipSolved, w));
}

}  // namespace Engine
