#include "game/characters/Traits/SsanikMoveBehavior.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/characters/Traits/CameraBehavior.h"
#include "game/characters/Traits/MoveBehavior.h"
#include "game/characters/Traits/SpeedBehavior.h"
#include "game/characters/Traits/SsanikLegBehavior.h"
#include "game/core/Core/EventEmitter.h"

namespace Traits {

void SsanikMoveBehavior::RunnerUpdate(float deltaTime) {
    if (!StateBehavior || !Controller || !Controller->enabled()) return;
    const Types::State state = StateBehavior->GetState();
    if (std::find(MOVE_STATES.begin(), MOVE_STATES.end(), state) == MOVE_STATES.end()) return;

    const Engine::Vector2 left = LeftLeg ? LeftLeg->Impulse : Engine::Vector2::Zero();
    const Engine::Vector2 right = RightLeg ? RightLeg->Impulse : Engine::Vector2::Zero();
    Movement = Engine::Vector3{right.x - left.x, 0, left.y + right.y}.Normalized();
    Core::EventEmitter::EmitRotationContinuous({0, -TURN_PER_TICK * Movement.x, 0});

    // The walk is the stick walk with the pushes for the stick: forward along the body (twice as
    // strongly as sideways), sideways along the camera, at twice the speed; and the slide on ice.
    MoveArgs args;
    args.InputMovement = {Movement.x, 0, 2.0f * Movement.z};
    args.PrevControllerMovement = _prevMovement;
    args.Forward = transform().forward();
    args.SelfForward = transform().forward();
    if (CameraBehavior) args.Right = CameraBehavior->GetRight();
    args.OnIceCounter = StateBehavior->GetIceCount();
    args.Speed = 2.0f * (SpeedBehavior ? SpeedBehavior->Speed : 0.0f);
    args.Gravity = Gravity;
    args.Stamina = StateBehavior->GetStamina();
    args.DeltaTime = deltaTime;
    const Engine::Vector3 velocity = MoveBehavior::HandleMove(args);

    const Engine::CollisionFlags flags = Controller->Move(velocity * deltaTime);
    _prevMovement = velocity;
    if (Engine::HasFlag(flags, Engine::CollisionFlags::Sides)) Core::EventEmitter::EmitCollide();
}

}  // namespace Traits
