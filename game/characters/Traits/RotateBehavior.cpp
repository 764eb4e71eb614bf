#include "game/characters/Traits/RotateBehavior.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/characters/Traits/CameraBehavior.h"
#include "game/characters/Traits/FallBehavior.h"
#include "game/characters/Traits/MoveBehavior.h"

namespace Traits {

namespace {

// The shortest turn from one horizontal heading to another. A half turn has no shortest arc, and
// the general one may then pick a horizontal axis and roll the body over instead of turning it:
// a half turn is always about the vertical.
Engine::Quaternion Turn(Engine::Vector3 from, Engine::Vector3 to) {
    if (Engine::Vector3::Dot(from.Normalized(), to.Normalized()) < -1.0f + 1e-6f) {
        return Engine::Quaternion::AngleAxis(180.0f, Engine::Vector3::Up());
    }
    return Engine::Quaternion::FromToRotation(from, to);
}

}  // namespace

Engine::Quaternion RotateBehavior::HandleRotation(const RotateArgs& args) {
    if (args.Movement.Magnitude() == 0 || args.HasFallen || args.IsDowned) return args.PrevRotation;
    const Engine::Vector3 direction =
        (args.CameraForward * args.Movement.z + args.CameraRight * args.Movement.x).Normalized();
    const Engine::Quaternion target = args.SelfRotation * Turn(args.SelfForward, direction);
    return Engine::Quaternion::Lerp(args.SelfRotation, target, std::min(args.DeltaTime * TURN_RATE, 1.0f));
}

void RotateBehavior::OnEnable() {
    PrevRotation = transform().rotation();
    _placed = PrevRotation;
}

void RotateBehavior::RunnerUpdate(float deltaTime) {
    // Someone else turned the body since the last tick (a return to a saved pose, a reset): standing
    // still must keep that heading, not bring back the one this trait last computed.
    if (!(transform().rotation() == _placed)) PrevRotation = transform().rotation();
    RotateArgs args;
    args.PrevRotation = PrevRotation;
    if (MoveBehavior) args.Movement = MoveBehavior->InputMovement;
    args.SelfForward = transform().forward();
    if (CameraBehavior) {
        args.CameraForward = CameraBehavior->GetForward();
        args.CameraRight = CameraBehavior->GetRight();
    }
    args.SelfRotation = transform().rotation();
    args.HasFallen = FallBehavior && FallBehavior->HasFallen;
    args.IsDowned = StateBehavior && StateBehavior->GetIsDowned();
    args.DeltaTime = deltaTime;
    const Engine::Quaternion rotation = HandleRotation(args);
    // Only the heading is kept on the body: it never tilts.
    transform().SetRotation(Engine::Quaternion::Euler(0, rotation.EulerAngles().y, 0));
    _placed = transform().rotation();
    PrevRotation = rotation;
}

}  // namespace Traits
