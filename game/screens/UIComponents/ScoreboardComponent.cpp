/*
 * Fills the board once per showing and then decides whether the run may still be uploaded.
 * LeaderboardRows chooses the entries and sorts them by place; each place has a fixed row in the
 * document, which is filled or hidden. GameState and the LeaderboardController are looked up again
 * in each step, and if either is missing the list stays empty and Submit is hidden.
 */
#include "game/screens/UIComponents/ScoreboardComponent.h"

#include <string>

#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/online/External/AuthController.h"
#include "game/online/External/LeaderboardController.h"
#include "game/screens/UIComponents/LeaderboardRows.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using External::LeaderboardController;
using ScreenElements::Find;

ScoreboardComponent::ScoreboardComponent() {
    SetAfterEnable([this] { OnShow(); });
}

void ScoreboardComponent::OnShow() {
    if (!Root()) return;
    ScreenElements::OnClick(*this, "Submit", [] {
        Core::IAnalytics::Current().LogEvent("score_submit_start");
        // Submit requests no state itself; it hands over to the AuthController.
        if (auto* auth = External::AuthController::Current()) auth->TryAuthenticate();
    });
    ScreenElements::OnClick(*this, "Ok", [] { Core::EventEmitter::EmitStateChange(Types::State::Init); });
    RenderLeaderboard();
    HandleSubmit();
}

void ScoreboardComponent::RenderLeaderboard() {
    const Core::GameState* game = Core::GameState::Current();
    const LeaderboardController* board = LeaderboardController::Current();
    std::vector<LeaderboardController::Entry> list;
    if (game && board) list = LeaderboardRows::BoardToShow(*board, *game);
    // byPlace holds pointers to entries, so list has to stay alive and unchanged until the loop
    // ends.
    const auto byPlace = LeaderboardRows::ByPlace(list);
    for (size_t k = 0; k < LeaderboardRows::ROW_COUNT; ++k) {
        const std::string row = LeaderboardRows::ROWS[k];
        const LeaderboardController::Entry* entry = byPlace[k];
        Element* element = Find(*this, row);
        if (!entry) {
            Hide(element);
            continue;
        }
        Show(element);
        ScreenElements::SetText(*this, row + "Floor", std::to_string(entry->room));
        ScreenElements::SetText(*this, row + "Name", entry->username);
        ToggleClass(element, "mine", game && LeaderboardRows::IsRun(entry, *game));
    }
}

void ScoreboardComponent::HandleSubmit() {
    const Core::GameState* game = Core::GameState::Current();
    const LeaderboardController* board = LeaderboardController::Current();
    // The null checks come first since the later terms dereference both pointers. Cancel on the
    // sign-in screen sets HasSubmit, so a run declined there is not offered again.
    const bool offered = game && board && game->HasScoreboard && !game->HasSubmit &&
                         board->IsScoreInTop(LeaderboardRows::RunFloor(*game));
    Toggle(Find(*this, "Submit"), offered);
}

}  // namespace UIComponents
