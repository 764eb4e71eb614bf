/*
 * Turns a raised warning into one move order by way of AlteredState. HandleWarning stores the
 * position and raises a flag; the next RunnerUpdate lowers the flag and hands the position to
 * MoveBehavior. Of two warnings heard before a tick, just the later position is followed.
 */
#include "game/characters/AlteredTraits/WarningBehavior.h"

#include "engine/core/GameObject.h"
#include "game/characters/AlteredTraits/AlteredTrace.h"
#include "game/characters/AlteredTraits/IAlteredState.h"
#include "game/characters/AlteredTraits/IMoveBehavior.h"
#include "game/core/Core/EventEmitter.h"

namespace AlteredTraits {

void WarningBehavior::OnEnable() { Core::EventEmitter::OnWarning.Add(this, &WarningBehavior::HandleWarning); }

void WarningBehavior::OnDisable() { Core::EventEmitter::OnWarning.Remove(this, &WarningBehavior::HandleWarning); }

void WarningBehavior::HandleWarning(Engine::Vector3 pos) {
    if (!AlteredState) return;
    AlteredState->SetHasWarningPosition(true);
    AlteredState->SetWarningPosition(pos);
}

void WarningBehavior::RunnerUpdate(float) {
    if (!AlteredState || !AlteredState->GetHasWarningPosition()) return;
    // Lowered before the move, so one warning gives one SetDestination call. Without a
    // MoveBehavior the warning is still used up.
    AlteredState->SetHasWarningPosition(false);
    const Engine::Vector3 pos = AlteredState->GetWarningPosition();
    if (MoveBehavior) MoveBehavior->SetDestination(pos);
    if (Tracing())
        TraceAltered(gameObject(), "altered_warning", {Engine::Field("x", pos.x), Engine::Field("z", pos.z)});
}

}  // namespace AlteredTraits
