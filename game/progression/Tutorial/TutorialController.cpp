/*
 * Derives progress from the profile's map of stage names to flags rather than storing a current
 * stage, so finishing a stage moves GetCurrentStage on by itself. Whether the tutorial is over is
 * a separate flag, which finishing the last stage does not set; SetTutorialFinished must be called
 * for that.
 */
#include "game/progression/Tutorial/TutorialController.h"

#include <string>

#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/progression/Tutorial/TutorialTrace.h"

namespace Tutorial {

namespace {

Core::GameState* Game() { return Core::GameState::Current(); }

constexpr TutorialStage FINAL_STAGE = TutorialStage::FinishFloor;

}  // namespace

bool TutorialController::IsTutorialEnabled() {
    const Core::GameState* game = Game();
    return game && !game->TutorialPassed();
}

TutorialStage TutorialController::GetCurrentStage() {
    const Core::GameState* game = Game();
    if (!game) return FINAL_STAGE;
    // Walks the stages in enum order and stops at the first gap: with the first and third
    // finished, the second is current.
    for (const TutorialStage stage : Engine::EnumValues<TutorialStage>()) {
        const auto found = game->TutorialStages.find(std::string(Engine::ToString(stage)));
        if (found == game->TutorialStages.end() || !found->second) return stage;
    }
    return FINAL_STAGE;
}

bool TutorialController::IsFinalStage(TutorialStage stage) { return stage == FINAL_STAGE; }

void TutorialController::SetStageFinished(TutorialStage stage) {
    Core::GameState* game = Game();
    if (!game) return;
    const std::string name(Engine::ToString(stage));
    // A stage already in the map returns here, which keeps the analytics event and the trace to
    // one per stage.
    if (game->TutorialStages.contains(name)) return;
    Core::IAnalytics::Current().LogStringEvent("tutorial_stage", "name", name);
    // The change is made on a copy and handed to the setter, since the setter is what saves the
    // map.
    Core::GameState::BoolMap stages = game->TutorialStages;
    stages[name] = true;
    game->SetTutorialStages(stages);
    TutorialTrace::Emit("stage_finished", {Engine::Field("stage", name)});
}

void TutorialController::SetTutorialFinished() {
    Core::GameState* game = Game();
    if (!game) return;
    game->SetTutorialPassed(true);
    // Written only when a replay is on, which spares a needless write.
    if (game->IsVoluntaryTutorialEnabled()) game->SetIsVoluntaryTutorialEnabled(false);
    TutorialTrace::Emit("tutorial_passed");
}

bool TutorialController::IsReturningUser() {
    const Core::GameState* game = Game();
    if (!game) return false;
    return game->Oil() > 0 || game->Mind() > 0 || game->Stars() > 0 || !game->CharactersUnlocked.empty();
}

}  // namespace Tutorial
