/*
 * Shows the finished run: its counts, the leaderboard with the run in it and, if the run is
 * eligible, the way to an upload. OnShow wires the buttons first, then fills the board and the
 * statistics. Both the upload offer and the board need a GameState, a LeaderboardController and
 * HasScoreboard; the offer also needs HasSubmit unset and a place in the top. Numbers pass through
 * SetCount, which stores them on the element, while names are written as text.
 */
#include "game/screens/UIComponents/StatsComponent.h"

#include <cstdint>
#include <string>

#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/online/External/AuthController.h"
#include "game/progression/Stats/StatsController.h"
#include "game/screens/UIComponents/LeaderboardRows.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using External::LeaderboardController;
using ScreenElements::Find;
using Stats::StatsController;
using Types::State;

namespace {

void Leave() { Core::EventEmitter::EmitStateChange(State::Init); }

using LeaderboardRows::RunFloor;

}  // namespace

StatsComponent::StatsComponent() {
    SetAfterEnable([this] { OnShow(); });
}

bool StatsComponent::IsScoreInTop() const {
    const Core::GameState* game = Core::GameState::Current();
    const LeaderboardController* board = LeaderboardController::Current();
    if (!game || !board || game->HasSubmit || !game->HasScoreboard) return false;
    return board->IsScoreInTop(RunFloor(*game));
}

void StatsComponent::OnShow() {
    // Enabled while the scene is still putting the screen together: nothing to show, nothing to log.
    if (!Root()) return;
    _isScoreInTop = IsScoreInTop();
    ScreenElements::OnClick(*this, "Next", Leave);
    ScreenElements::OnClick(*this, "Submit", [] {
        Core::IAnalytics::Current().LogEvent("score_submit_start");
        if (auto* auth = External::AuthController::Current()) auth->TryAuthenticate();
    });
    // With an upload on offer BigButton is taken out of the tree and Next is left to call Leave;
    // otherwise a click on either leaves.
    if (_isScoreInTop) {
        Remove(Find(*this, "BigButton"));
    } else {
        ScreenElements::OnClick(*this, "BigButton", Leave);
    }
    SetTop();
    _isScoreInTop = IsScoreInTop();
    VisibilityToggle(Find(*this, "Submit"), _isScoreInTop);
    SetStats();
}

void StatsComponent::SetTop() {
    const Core::GameState* game = Core::GameState::Current();
    const LeaderboardController* board = LeaderboardController::Current();
    const bool hasBoard = game && board && game->HasScoreboard;
    Toggle(Find(*this, "Top"), hasBoard);
    if (!hasBoard) return;
    // The temporary board lives until SetRows returns, which covers the entry pointers used inside
    // it.
    SetRows(LeaderboardRows::BoardToShow(*board, *game));
}

void StatsComponent::SetRows(const std::vector<LeaderboardController::Entry>& board) {
    // Two entries for one place: the first is shown.
    const auto byPlace = LeaderboardRows::ByPlace(board);
    // k indexes ROWS and byPlace alike, so the rows must not outnumber the places ByPlace returns.
    for (std::size_t k = 0; k < std::size(ROWS); ++k) {
        const std::string row = ROWS[k];
        const LeaderboardController::Entry* entry = byPlace[k];
        SetCount((row + "Floor").c_str(), entry ? entry->room : 0);
        ScreenElements::SetText(*this, row + "Name", entry ? entry->username : std::string());
        Element* element = Find(*this, row);
        // The run's own row stands out while it is the player's, not yet a name on the board.
        const Core::GameState* game = Core::GameState::Current();
        ToggleClass(element, "mine", game && LeaderboardRows::IsRun(entry, *game));
        // Rows are hidden but not shown again here, which works because each showing builds a
        // fresh tree.
        if (!entry) Hide(element);
    }
}

void StatsComponent::SetStats() {
    SetCount("Time", StatsController::Get(Types::Stats::Playtime));
    SetCount("Floors", StatsController::Get(Types::Stats::Floors));
    SetCount("Machines", StatsController::Get(Types::Stats::MachinesCompleted));
    SetCount("Neuth", StatsController::Get(Types::Stats::NeuthCollected));
    SetCount("Mind", StatsController::Get(Types::Stats::MindCollected));
    SetCount("Items", StatsController::Get(Types::Stats::ItemsCollected));
    const Core::GameState* game = Core::GameState::Current();
    // The gain since PrevExp, not the total: 230 now with 180 before gives 50.
    SetCount("Exp", game ? game->Exp() - game->PrevExp : 0);
}

void StatsComponent::SetCount(const char* name, int value) {
    // The number goes into userData as an int32_t and no text is written here, so code that
    // displays it must read that type.
    if (Element* label = Find(*this, name)) label->userData = static_cast<int32_t>(value);
}

}  // namespace UIComponents
