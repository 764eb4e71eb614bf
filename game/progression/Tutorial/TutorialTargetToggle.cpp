/*
 * The constructor ties Announce to stage completion. OnEnable subscribes the bus and then
 * announces once itself, so a stage that became current before the object was enabled is not
 * missed.
 */
#include "game/progression/Tutorial/TutorialTargetToggle.h"

#include "engine/core/GameObject.h"
#include "game/progression/Tutorial/TutorialController.h"

namespace Tutorial {

TutorialTargetToggle::TutorialTargetToggle() {
    _bus.Follow(this, Core::EventEmitter::OnTutorialStageComplete, &TutorialTargetToggle::Announce);
}

void TutorialTargetToggle::OnEnable() {
    _bus.Subscribe();
    Announce();
}

void TutorialTargetToggle::Announce() {
    if (!TutorialController::IsTutorialEnabled() || TutorialController::GetCurrentStage() != Stage) return;
    Core::EventEmitter::EmitTutorialTargetSet(Target.Get());
}

}  // namespace Tutorial
