/*
 * Turns the player's entry into stage progress. The stage is marked finished before the completion
 * event goes out, so listeners find it recorded; a final stage then also closes the tutorial and
 * logs it.
 */
#include "game/progression/Tutorial/TutorialTrigger.h"

#include "engine/physics/Collider.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/IAnalytics.h"
#include "game/progression/Tutorial/TutorialController.h"

namespace Tutorial {

void TutorialTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Player") || !TutorialController::IsTutorialEnabled()) return;
    TutorialController::SetStageFinished(Stage);
    Core::EventEmitter::EmitTutorialStageCompleted();
    if (TutorialController::IsFinalStage(Stage)) {
        TutorialController::SetTutorialFinished();
        Core::IAnalytics::Current().LogEvent("tutorial_finished");
    }
}

}  // namespace Tutorial
