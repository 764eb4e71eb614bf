// Walks Ssanik from the pushes of its two legs: the pushes give a direction, the walk goes at twice
// the speed trait's speed, and a push on one leg more than the other veers the body and the camera.
#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/core/Common/IRunnerBehavior.h"
#include "game/core/Types/State.h"

namespace Traits {

class CameraBehavior;
class SpeedBehavior;
class SsanikLegBehavior;

class SsanikMoveBehavior : public Common::IRunnerBehavior {
public:
    // The states in which the walker moves.
    static constexpr std::array<Types::State, 2> MOVE_STATES = {Types::State::Play, Types::State::Lobby};
    // The camera turns by this much of the sideways push on each moving tick.
    static constexpr float TURN_PER_TICK = 0.05f;

    Engine::Ref<SsanikLegBehavior> LeftLeg;
    Engine::Ref<SsanikLegBehavior> RightLeg;
    Engine::Ref<Engine::CharacterController> Controller;
    Engine::Ref<Traits::CameraBehavior> CameraBehavior;
    Engine::Ref<IStateBehavior> StateBehavior;
    Engine::Ref<Traits::SpeedBehavior> SpeedBehavior;
    // A constant fall speed, not an acceleration.
    float Gravity = -9.8f;
    // The direction of the two pushes: x sideways, z forward (never back), y 0; or zero.
    Engine::Vector3 Movement;

    void RunnerUpdate(float deltaTime) override;

private:
    Engine::Vector3 _prevMovement;
};

}  // namespace Traits
