// Roro's passive rule: she melts. Her time runs down while she plays, her body shrinks with it, and
// when it runs out the run ends (or, online, she is downed).
#pragma once

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/core/Common/IRunnerBehavior.h"
#include "game/core/Types/State.h"

namespace Traits {

class RoroTimeBehavior : public Common::IRunnerBehavior {
public:
    // The states in which the time runs.
    static constexpr std::array<Types::State, 3> COUNT_STATES = {Types::State::Play, Types::State::Machine,
                                                                 Types::State::Wardrobe};
    // The cold of a fridge floor melts her at half the rate.
    static constexpr float FRIDGE_RATE = 0.5f;

    // Authored: the bone whose scale shows how much is left, from BigScale (full time) to SmallScale.
    Engine::Ref<Engine::GameObject> Bone;
    Engine::Vector3 BigScale = Engine::Vector3::One();
    Engine::Vector3 SmallScale = Engine::Vector3::One();
    Engine::Ref<IStateBehavior> StateBehavior;
    // Running out of time downs her instead of ending the run.
    bool DownedEnabled = false;

    void RunnerUpdate(float deltaTime) override;
};

}  // namespace Traits
