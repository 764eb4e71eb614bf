/*
 * Steers the agent through a small state machine: None picks a target and sends it, PathPending
 * waits for the path, Walk watches for the arrival, and FinishWalk returns to None. Each update
 * first refreshes the copied point list and the agent's speed, then takes one step if the agent is
 * on the mesh. An order through SetDestination replaces the wander choice for one walk; after it,
 * the least visited points are drawn from again.
 */
#include "game/characters/AlteredTraits/MoveBehavior.h"

#include <algorithm>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/characters/AlteredTraits/FallBehavior.h"
#include "game/characters/AlteredTraits/SpeedBehavior.h"
#include "game/core/Registries/WalkPointRegistry.h"

namespace AlteredTraits {

// Dropping the counts first makes SyncPoints rebuild them at zero, so visits from before a disable
// are forgotten.
void MoveBehavior::OnEnable() {
    _movePointsWeights.clear();
    SyncPoints();
}

const MoveBehavior::Points* MoveBehavior::CurrentPoints() const {
    Registries::WalkPointRegistry* registry = Registries::WalkPointRegistry::Current().Get();
    return registry ? &registry->MainList : nullptr;
}

// Keeps the counts and the points equally long, which ChooseWanderPoint needs because it uses one
// index for both. Only a change in length resets the counts.
void MoveBehavior::SyncPoints() {
    const Points* points = CurrentPoints();
    if (!points) {
        _movePoints.clear();
    } else if (points != &_movePoints) {
        _movePoints = *points;
    }
    // A point added or gone starts the counting afresh.
    if (_movePoints.size() != _movePointsWeights.size()) _movePointsWeights.assign(_movePoints.size(), 0);
}

void MoveBehavior::RunnerUpdate(float deltaTime) {
    RunnerTimerBehaviour::RunnerUpdate(deltaTime);
    SyncPoints();
    Engine::NavMeshAgent* agent = Agent.Get();
    if (!agent) return;
    if (FallBehavior && FallBehavior->HasFallen) {
        // Set again on every update, so the normal speed returns by itself on the first update
        // after the fall ends.
        agent->SetSpeed(0);
    } else if (SpeedBehavior) {
        agent->SetSpeed(SpeedBehavior->GetInitialSpeed() * SpeedBehavior->GetSpeedModifier());
    }
    if (agent->isOnNavMesh()) MoveStep(deltaTime);
}

void MoveBehavior::MoveStep(float deltaTime) {
    Engine::NavMeshAgent& agent = *Agent;
    switch (_state) {
        case MoveState::Walk:
            if (agent.remainingDistance() <= agent.stoppingDistance()) OnArrive();
            break;
        case MoveState::PathPending:
            // Walk is entered only once the path is ready, so the distance left on an unfinished
            // path is not taken for an arrival.
            if (!agent.pathPending()) _state = MoveState::Walk;
            break;
        case MoveState::None:
            // With nowhere to wander and no order, stand still rather than head for the world origin.
            if (!_destinationSet && !ChooseWanderPoint()) break;
            agent.SetDestination(_destination);
            _state = MoveState::PathPending;
            break;
        case MoveState::Hiding:
            StepHiding(deltaTime);
            break;
    }
}

void MoveBehavior::OnArrive() { FinishWalk(); }

// Clearing the order flag lets the next None step choose a wander point instead of repeating the
// finished order.
void MoveBehavior::FinishWalk() {
    _state = MoveState::None;
    _destinationSet = false;
}

bool MoveBehavior::ChooseWanderPoint() {
    if (_movePointsWeights.empty()) {
        OnWanderChosen();
        return false;
    }
    // With counts 2, 1, 1 only the last two points draw keys; keys of 0.7 and 0.3 choose the
    // third, and if no point is listed twice the counts become 2, 1, 2.
    const int least = *std::min_element(_movePointsWeights.begin(), _movePointsWeights.end());
    // Every least-visited point gets a random key, in list order; the smallest key wins, so a tie of
    // keys goes to the earlier point.
    size_t chosen = 0;
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < _movePointsWeights.size(); ++i) {
        if (_movePointsWeights[i] != least) continue;
        const float key = _random.Value();
        if (key < best) {
            best = key;
            chosen = i;
        }
    }
    // The first entry that holds the chosen point is counted (a point listed twice counts once).
    const Engine::Ref<Engine::GameObject> point = _movePoints[chosen];
    const auto first = std::find(_movePoints.begin(), _movePoints.end(), point);
    ++_movePointsWeights[static_cast<size_t>(first - _movePoints.begin())];
    if (Engine::GameObject* object = point.Get()) _destination = object->transform().position();
    OnWanderChosen();
    return true;
}

// A disabled agent is left alone, and the request is not kept for when it is enabled again.
void MoveBehavior::ToggleAgent(bool value) {
    Engine::NavMeshAgent* agent = Agent.Get();
    if (agent && agent->enabled()) agent->SetIsStopped(!value);
}

// Going back to None drops the current walk, or a wait for its path, and the next step on the mesh
// sends the new target.
void MoveBehavior::SetDestination(Engine::Vector3 destination) {
    _destination = destination;
    _destinationSet = true;
    _state = MoveState::None;
}

}  // namespace AlteredTraits
