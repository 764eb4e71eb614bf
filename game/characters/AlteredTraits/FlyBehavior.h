// The fliers' swoop: with a seen player close by, the character leaves its agent, flies along a curve to
// just above where the player was seen and back to where it took off, striking at most once.
#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/characters/AlteredTraits/IHandOver.h"
#include "game/core/Common/RunnerTimerBehaviour.h"
#include "game/core/Types/State.h"

namespace Engine {
class NavMeshAgent;
class Rigidbody;
}  // namespace Engine

namespace AlteredTraits {

class AlteredSound;
class AnimateHumanoidBehavior;
class AttackBehavior;
class FallBehavior;
class SearchBehavior;

class FlyBehavior : public Common::RunnerTimerBehaviour, public IHandOver {
public:
    static constexpr const char* FLY = "Fly";
    static constexpr float LIFT = 0.25f;
    static constexpr float OVERSHOOT = 0.25f;

    float FlyTime = 0;
    float FlyDelay = 0;
    bool IsEnabled = true;
    Engine::Ref<AlteredTraits::SearchBehavior> SearchBehavior;
    float FlyDistance = 3;
    float FullFlyTime = 1;
    float FullFlyDelay = 1;
    Engine::Ref<Engine::NavMeshAgent> Agent;
    Engine::Ref<Engine::Rigidbody> Rigidbody;
    Engine::Ref<AlteredTraits::FallBehavior> FallBehavior;
    Engine::Ref<AlteredTraits::AttackBehavior> AttackBehavior;
    // Progress 0..1 of the flight to the share of the way out (0 at the start, 1 at the target).
    Engine::AnimationCurve Curve;
    Engine::Ref<AlteredTraits::AnimateHumanoidBehavior> AnimateHumanoidBehavior;
    Engine::Ref<AlteredSound> SoundBehavior;

    bool IsFlying() const { return _flying; }
    Engine::Vector3 TargetPos() const { return _targetPos; }

    void RunnerUpdate(float deltaTime) override;
    void OnTriggerEnter(Engine::Collider& other) override;
    // A flight under way ends where the character is, without flying back or striking.
    void HandOver() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleStateChange(Types::State state);
    void TakeOff();
    void Glide(float t);
    void Land();
    // What the take-off set aside, back as on the ground (the agent is its holder's business).
    void EndFlight();

    Engine::Vector3 _startPos;
    Engine::Vector3 _targetPos;
    float _prevY = 0;
    bool _hasAttack = false;
    bool _flying = false;
};

}  // namespace AlteredTraits
