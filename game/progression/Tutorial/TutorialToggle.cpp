/*
 * Destroys the whole game object rather than hiding it, so a later return to the stage does not
 * bring it back.
 */
#include "game/progression/Tutorial/TutorialToggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/progression/Tutorial/TutorialController.h"

namespace Tutorial {

void TutorialToggle::OnEnable() {
    const bool outOfStage = IsStageSet && TutorialController::GetCurrentStage() != Stage;
    if (!TutorialController::IsTutorialEnabled() || outOfStage) Engine::Destroy(&gameObject());
}

}  // namespace Tutorial
