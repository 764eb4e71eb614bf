// Walks the character over the navigation mesh: between walk points, least visited first, unless
// another trait has ordered it somewhere. Razzy's movement builds on it with item-box points and hiding.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/characters/AlteredTraits/IMoveBehavior.h"

namespace Engine {
class NavMeshAgent;
}

namespace AlteredTraits {

class FallBehavior;
class SpeedBehavior;

class MoveBehavior : public IMoveBehavior {
public:
    enum class MoveState { None, PathPending, Walk, Hiding };
    using Points = std::vector<Engine::Ref<Engine::GameObject>>;

    Engine::Ref<Engine::NavMeshAgent> Agent;
    Engine::Ref<AlteredTraits::SpeedBehavior> SpeedBehavior;
    Engine::Ref<AlteredTraits::FallBehavior> FallBehavior;

    void RunnerUpdate(float deltaTime) override;

    bool IsStopped() const override { return false; }
    void ToggleAgent(bool value) override;
    void SetDestination(Engine::Vector3 destination) override;
    bool IsSilent() const override { return IsStopped(); }

    MoveState State() const { return _state; }
    Engine::Vector3 Destination() const { return _destination; }
    bool DestinationSet() const { return _destinationSet; }
    const std::vector<int>& VisitCounts() const { return _movePointsWeights; }
    // Tests and the fixed-seed runs: the wander choice draws from this.
    void SeedRandom(std::uint64_t seed) { _random = Engine::Random(seed); }

protected:
    void OnEnable() override;

    // The wander points of this kind of movement: the walk points' registry.
    virtual const Points* CurrentPoints() const;
    // The agent has come within its stopping distance of where it was going.
    virtual void OnArrive();
    virtual void StepHiding(float deltaTime) { (void)deltaTime; }
    // A wander point was chosen (or none could be).
    virtual void OnWanderChosen() {}

    void FinishWalk();

    MoveState _state = MoveState::None;
    Engine::Vector3 _destination;
    bool _destinationSet = false;

private:
    void SyncPoints();
    // False when there is no point to choose from.
    bool ChooseWanderPoint();
    void MoveStep(float deltaTime);

    Points _movePoints;
    std::vector<int> _movePointsWeights;
    Engine::Random _random;
};

}  // namespace AlteredTraits
