/*
 * Turns a finished machine into tutorial progress; outside the tutorial, or when the current stage
 * is not in MachineStages, the event changes nothing.
 */
#include "game/progression/Tutorial/TutorialMachineFinishListener.h"

#include <algorithm>

#include "game/progression/Tutorial/TutorialController.h"

namespace Tutorial {

TutorialMachineFinishListener::TutorialMachineFinishListener() {
    _bus.Follow(this, Core::EventEmitter::OnMachineFinish, &TutorialMachineFinishListener::HandleMachineFinish);
}

void TutorialMachineFinishListener::HandleMachineFinish() {
    if (!TutorialController::IsTutorialEnabled()) return;
    const TutorialStage current = TutorialController::GetCurrentStage();
    if (std::find(std::begin(MachineStages), std::end(MachineStages), current) == std::end(MachineStages)) return;
    // Recorded before the announcement, so a listener that asks for the current stage already gets
    // the next one.
    TutorialController::SetStageFinished(current);
    Core::EventEmitter::EmitTutorialStageCompleted();
}

}  // namespace Tutorial
