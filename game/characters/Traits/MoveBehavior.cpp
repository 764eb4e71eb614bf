/*
 * Gathers input, camera axes, speed, stamina and ice count each tick and turns them into one
 * controller move. Event handlers only store the stick value and the jump request; RunnerUpdate
 * copies them into MoveArgs, and HandleMove computes the velocity without touching the component.
 * The velocity applied is kept for the next tick's slide. RunnerUpdate also plays the dash effects
 * when acceleration begins.
 */
#include "game/characters/Traits/MoveBehavior.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/characters/Traits/CameraBehavior.h"
#include "game/characters/Traits/SpeedBehavior.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/IAnalytics.h"

namespace Traits {

Engine::Vector3 MoveBehavior::HandleMove(const MoveArgs& args) {
    const float jumpCost = -Attributes::CharactersAttributes::JUMP_CONS * args.DeltaTime;
    // A granted jump returns here, so neither gravity nor ice alters its velocity. A refused one
    // falls through to ordinary walking.
    if (args.HasJump && args.Stamina >= jumpCost && args.Speed > 0) {
        return args.SelfForward * args.JumpDirection.z + Engine::Vector3::Up() * args.JumpDirection.y;
    }
    // Normalized gives zero for a direction of 1e-5 or less: no input, or a camera looking straight down.
    const Engine::Vector3 direction =
        (args.Forward * args.InputMovement.z + args.Right * args.InputMovement.x).Normalized();
    // Normalizing drops the stick's strength, so a slight tilt walks at full Speed. With
    // axis-aligned camera vectors, input (1, 0, 1) and Speed 4 give about 2.83 on both x and z.
    Engine::Vector3 velocity(direction.x * args.Speed, args.Gravity, direction.z * args.Speed);
    // With a previous x of 4 and no input, x becomes 0 + (4 - 0) * 0.95 = 3.8, then 3.61 on the
    // next tick.
    if (args.OnIceCounter > 0) {
        // Only the slide carries over: carrying the vertical part too would keep most of a jump's
        // upward speed tick after tick and send the character far above the floor.
        velocity.x += (args.PrevControllerMovement.x - velocity.x) * ICE_CARRY;
        velocity.z += (args.PrevControllerMovement.z - velocity.z) * ICE_CARRY;
    }
    return velocity;
}

bool MoveBehavior::IsGrounded() const { return Controller && Controller->isGrounded(); }

void MoveBehavior::OnEnable() {
    Core::EventEmitter::OnMovement.Add(this, &MoveBehavior::HandleMovement);
    Core::EventEmitter::OnStateChange.Add(this, &MoveBehavior::HandleStateChange);
    Core::EventEmitter::OnJump.Add(this, &MoveBehavior::HandleJump);
}

void MoveBehavior::OnDisable() {
    Core::EventEmitter::OnMovement.Remove(this, &MoveBehavior::HandleMovement);
    Core::EventEmitter::OnStateChange.Remove(this, &MoveBehavior::HandleStateChange);
    Core::EventEmitter::OnJump.Remove(this, &MoveBehavior::HandleJump);
}

void MoveBehavior::HandleMovement(Engine::Vector3 value) {
    if (!StateBehavior) return;
    const Types::State state = StateBehavior->GetState();
    if (std::find(MOVE_STATES.begin(), MOVE_STATES.end(), state) == MOVE_STATES.end()) return;
    // Kept until the next event or state change, so the character goes on walking without a fresh
    // event each tick.
    InputMovement = value;
    if (value.Magnitude() > 0) {
        Core::IAnalytics::Current().LogEventOnce("move");
    }
}

// A character stops on any change of state and waits for fresh input.
void MoveBehavior::HandleStateChange(Types::State) { InputMovement = Engine::Vector3::Zero(); }

void MoveBehavior::HandleJump() { _hasJump = true; }

void MoveBehavior::RunnerUpdate(float deltaTime) {
    MoveArgs args;
    args.InputMovement = InputMovement;
    args.PrevControllerMovement = PrevControllerMovement;
    if (CameraBehavior) {
        args.Forward = CameraBehavior->GetForward();
        args.Right = CameraBehavior->GetRight();
    }
    args.SelfForward = transform().forward();
    args.JumpDirection = JumpDirection;
    if (StateBehavior) {
        args.OnIceCounter = StateBehavior->GetIceCount();
        args.Stamina = StateBehavior->GetStamina();
    }
    args.Speed = SpeedBehavior ? SpeedBehavior->Speed : 0.0f;
    args.HasJump = _hasJump;
    args.Gravity = Gravity;
    args.DeltaTime = deltaTime;
    const Engine::Vector3 velocity = HandleMove(args);
    // Cleared whether or not the jump was granted, so a press refused for lack of stamina does not
    // fire later.
    _hasJump = false;

    if (Controller && Controller->isActiveAndEnabled()) {
        Controller->Move(velocity * deltaTime);
        // Stored only when the controller moved, so the slide does not pick up a velocity that was
        // never applied.
        PrevControllerMovement = velocity;
    }

    const float accelerationTime = SpeedBehavior ? SpeedBehavior->AccelerationTime : 0.0f;
    // Fires on the step from zero to positive only: 0 to 0.5 plays the effects, 0.5 to 0.4 does
    // not.
    if (_prevAccelerationTime <= 0 && accelerationTime > 0 && InputMovement.Magnitude() > 0 && args.Stamina > 1) {
        const int id = gameObject().GetInstanceID();
        Core::EventEmitter::EmitEffect(Types::Effect::Dash, transform().position() + Engine::Vector3::Up() * 0.1f,
                                       Engine::Vector2(1, 1));
        Core::EventEmitter::EmitSoundTargeted(Types::SClip::Whoosh, id);
        Core::EventEmitter::EmitDashEffect(id);
    }
    // Updated even when no effect played, so a dash begun standing still does not set them off
    // once the stick moves.
    _prevAccelerationTime = accelerationTime;
}

}  // namespace Traits
