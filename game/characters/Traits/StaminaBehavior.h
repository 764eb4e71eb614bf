// A player character's stamina: running, jumping and slowing spend it, standing and horse milk
// give it back; Eg pays running twice and recovers while walking.
#pragma once

#include <array>

#include "engine/core/Object.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/core/Common/IRunnerBehavior.h"
#include "game/core/Types/State.h"

namespace Traits {

class FallBehavior;
class MoveBehavior;
class SpeedBehavior;

class StaminaBehavior : public Common::IRunnerBehavior {
public:
    // The states in which Eg recovers while walking.
    static constexpr std::array<Types::State, 6> STAMINA_STATES = {Types::State::Play,     Types::State::Machine,
                                                                   Types::State::Vending,  Types::State::Wardrobe,
                                                                   Types::State::Prologue, Types::State::TutorialV3};

    Engine::Ref<IStateBehavior> StateBehavior;
    Engine::Ref<Traits::MoveBehavior> MoveBehavior;
    Engine::Ref<Traits::FallBehavior> FallBehavior;
    Engine::Ref<Traits::SpeedBehavior> SpeedBehavior;

    // Stamina per second now, from the inputs of this tick.
    float Rate() const;

    void RunnerUpdate(float deltaTime) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleJump();

    bool _hasJump = false;
};

}  // namespace Traits
