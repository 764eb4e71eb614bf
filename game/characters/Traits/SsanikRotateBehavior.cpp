/*
 * Gathers the legs' movement, the camera axes and the fallen and downed states, lets
 * RotateBehavior::HandleRotation choose a rotation, and puts only its yaw on the body. The full
 * result is fed back on the next tick as PrevRotation.
 */
#include "game/characters/Traits/SsanikRotateBehavior.h"

#include "engine/core/Transform.h"
#include "game/characters/Traits/CameraBehavior.h"
#include "game/characters/Traits/FallBehavior.h"
#include "game/characters/Traits/RotateBehavior.h"
#include "game/characters/Traits/SsanikMoveBehavior.h"

namespace Traits {

// Seeds the feedback from the body, so that the first tick after enabling does not continue from a
// rotation chosen before it was disabled.
void SsanikRotateBehavior::OnEnable() { PrevRotation = transform().localRotation(); }

void SsanikRotateBehavior::RunnerUpdate(float deltaTime) {
    RotateArgs args;
    args.PrevRotation = PrevRotation;
    if (MoveBehavior) args.Movement = MoveBehavior->Movement;
    args.SelfForward = transform().forward();
    if (CameraBehavior) {
        args.CameraForward = CameraBehavior->GetForward();
        args.CameraRight = CameraBehavior->GetRight();
    }
    args.SelfRotation = transform().localRotation();
    args.HasFallen = FallBehavior && FallBehavior->HasFallen;
    args.IsDowned = StateBehavior && StateBehavior->GetIsDowned();
    args.DeltaTime = deltaTime;
    const Engine::Quaternion rotation = RotateBehavior::HandleRotation(args);
    // Only the heading is kept on the body: it never tilts.
    transform().SetRotation(Engine::Quaternion::Euler(0, rotation.EulerAngles().y, 0));
    PrevRotation = rotation;
}

}  // namespace Traits
