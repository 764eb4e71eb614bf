// Razzy's movement: he wanders between item-box points and, at one where no box stands, disguises
// himself for half a minute; a chase or a warning ends the disguise at once.
#pragma once

#include "game/characters/AlteredTraits/MoveBehavior.h"

namespace AlteredTraits {

class RazzyHideBehavior;
class SearchBehavior;

class RazzyMoveBehavior : public MoveBehavior {
public:
    Engine::Ref<AlteredTraits::SearchBehavior> SearchBehavior;
    Engine::Ref<RazzyHideBehavior> HideBehavior;

    bool IsStopped() const override;
    void SetDestination(Engine::Vector3 destination) override;
    bool IsSilent() const override { return _state == MoveState::Hiding; }

    float HidingTime() const { return _hidingTime; }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    const Points* CurrentPoints() const override;
    void OnArrive() override;
    void StepHiding(float deltaTime) override;
    void OnWanderChosen() override { _externalDestination = false; }

private:
    void EndDisguise();

    int _interactibleCount = 0;
    float _hidingTime = 0;
    bool _externalDestination = false;
};

}  // namespace AlteredTraits
