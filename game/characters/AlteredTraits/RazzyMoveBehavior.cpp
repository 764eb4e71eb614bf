/*
 * Adds a hiding stage to the walk between item-box points. Reaching a wander point starts the
 * disguise, a timer in StepHiding ends it, and an order from another trait ends it early. Search
 * range and hiding flag are switched together at both ends, so the shorter or longer sight lasts
 * as long as the disguise.
 */
#include "game/characters/AlteredTraits/RazzyMoveBehavior.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/characters/AlteredTraits/AlteredTrace.h"
#include "game/characters/AlteredTraits/RazzyHideBehavior.h"
#include "game/characters/AlteredTraits/SearchBehavior.h"
#include "game/core/Attributes/AlteredsStats.h"
#include "game/core/Registries/ItemBoxPointRegistry.h"

namespace AlteredTraits {

using Attributes::AlteredsStats;

const MoveBehavior::Points* RazzyMoveBehavior::CurrentPoints() const {
    Registries::ItemBoxPointRegistry* registry = Registries::ItemBoxPointRegistry::Current().Get();
    return registry ? &registry->MainList : nullptr;
}

// Reports the agent's real pause where the base returns false; the inherited IsSilent follows it,
// so the footsteps fall silent too.
bool RazzyMoveBehavior::IsStopped() const {
    const Engine::NavMeshAgent* agent = Agent.Get();
    return agent && agent->isStopped();
}

void RazzyMoveBehavior::SetDestination(Engine::Vector3 destination) {
    // The base call resets the state to None, after which StepHiding no longer runs, so the
    // disguise has to be ended here.
    EndDisguise();
    MoveBehavior::SetDestination(destination);
    _externalDestination = true;
}

void RazzyMoveBehavior::EndDisguise() {
    if (SearchBehavior) SearchBehavior->ToggleCustomRange(false, AlteredsStats::RAZZY_HIDE_RANGE);
    if (HideBehavior) HideBehavior->ToggleHide(false);
}

void RazzyMoveBehavior::OnArrive() {
    // Within an Interactable trigger, or after an order, he moves on without hiding.
    if (_interactibleCount > 0 || _externalDestination) {
        FinishWalk();
        return;
    }
    _state = MoveState::Hiding;
    _hidingTime = AlteredsStats::RAZZY_HIDE_TIME;
    if (SearchBehavior) SearchBehavior->ToggleCustomRange(true, AlteredsStats::RAZZY_HIDE_RANGE);
    if (Agent) Agent->SetVelocity(Engine::Vector3::Zero());
    transform().SetRotation(Engine::Quaternion::Identity());
    if (HideBehavior) HideBehavior->ToggleHide(true);
    if (Tracing()) TraceAltered(gameObject(), "altered_hide", {Engine::Field("hiding", true)});
}

void RazzyMoveBehavior::StepHiding(float deltaTime) {
    _hidingTime -= deltaTime;
    if (_hidingTime > 0) return;
    // Leaves the Hiding state, so the next step chooses a new point.
    FinishWalk();
    EndDisguise();
    if (Tracing()) TraceAltered(gameObject(), "altered_hide", {Engine::Field("hiding", false)});
}

void RazzyMoveBehavior::OnTriggerEnter(Engine::Collider& other) {
    // A count rather than a flag: after entering two overlapping triggers and leaving one, it is
    // still 1 and he does not hide.
    if (other.CompareTag("Interactable")) ++_interactibleCount;
}

void RazzyMoveBehavior::OnTriggerExit(Engine::Collider& other) {
    if (other.CompareTag("Interactable")) --_interactibleCount;
}

}  // namespace AlteredTraits
