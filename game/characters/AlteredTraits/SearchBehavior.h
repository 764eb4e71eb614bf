// The character's eyes: twice a second it looks for living players along lines of sight, chases the
// nearest one it sees, follows the line where one was lost, reports what it saw on the bus and turns
// toward its prey.
#pragma once

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/characters/AlteredTraits/IHandOver.h"
#include "game/core/Common/RunnerTimerBehaviour.h"
#include "game/core/Core/EventEmitter.h"

namespace AlteredTraits {

class IMoveBehavior;
class NameBehavior;

class SearchBehavior : public Common::RunnerTimerBehaviour, public IHandOver {
public:
    enum class State { None, Delay };
    static constexpr const char* DELAY = "Delay";
    static constexpr float EYE_HEIGHT = 1.0f;
    static constexpr float AIM_HEIGHT = 0.3f;
    static constexpr float FOLLOW_MARGIN = 0.05f;
    // Sight rays pass through the objects on this layer.
    static constexpr int IGNORED_LAYER = 6;
    static constexpr int SIGHT_MASK = ~(1 << IGNORED_LAYER);
    static constexpr float NOBODY = std::numeric_limits<float>::max();

    Engine::Ref<IMoveBehavior> MoveBehavior;
    Engine::Ref<AlteredTraits::NameBehavior> NameBehavior;
    float RotationD = 2;
    bool WiggleEnabled = false;

    bool SeePlayer = false;
    bool PrevSeePlayer = false;
    Engine::Vector3 PrevTargetPos;
    int PlayerId = 0;
    float Distance = NOBODY;

    void ToggleCustomRange(bool value, float range) {
        _customRangeSet = value;
        _customRange = range;
    }
    bool CustomRangeSet() const { return _customRangeSet; }
    // The sight range the next search uses.
    float Range() const;

    void RunnerUpdate(float deltaTime) override;
    // Sees no one and has lost no one: the next tick searches afresh.
    void HandOver() override;

protected:
    void Awake() override;

private:
    void Search();
    // Fills _targets with one false entry per living character, reusing its nodes when they match.
    void ResetTargets();

    State _state = State::None;
    bool _isDelayed = false;
    bool _customRangeSet = false;
    float _customRange = 0;
    bool _hasNearestTarget = false;
    Engine::Ref<Engine::GameObject> _nearestTarget;
    Core::EventEmitter::TargetsMap _targets;
};

}  // namespace AlteredTraits
