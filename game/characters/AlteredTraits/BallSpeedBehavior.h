// The ball-bodied character's speed: seeing a player it winds up, crawling, then leaps at triple pace.
#pragma once

#include "game/characters/AlteredTraits/SpeedBehavior.h"

namespace AlteredTraits {

class IAttackBehavior;
class SearchBehavior;

class BallSpeedBehavior : public SpeedBehavior {
public:
    enum class State { Move, Windup, Leap };
    static constexpr const char* WINDUP = "Windup";
    static constexpr const char* LEAP = "Leap";

    Engine::Ref<AlteredTraits::SearchBehavior> SearchBehavior;
    Engine::Ref<IAttackBehavior> AttackBehavior;
    float WindUpTime = 3;
    float LeapTime = 2;
    float WindUpMod = 0.1f;
    float LeapMod = 3;
    bool IsWindup = false;
    bool IsLeap = false;

    float GetSpeedModifier() const override;
    State CurrentState() const { return _prevState; }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    State Next() const;

    State _prevState = State::Move;
};

}  // namespace AlteredTraits
