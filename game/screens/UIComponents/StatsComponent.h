// The statistics screen at the end of a ride: the run's numbers and the experience it earned
// counted up, today's top five with the run inserted when a board was loaded, the offer to upload
// the run when it made that top five, and the ways on to the next ride.
//
// Shown whenever the game enters Stats, after the run's statistics were flushed and its
// experience granted; shown again after an upload or a declined one (GameState.HasSubmit). The
// upload is offered only while a board was loaded for the run (GameState.HasScoreboard): without
// one the offer would upload an empty or stale copy over the day's board. While it is offered,
// "BigButton" (tap anywhere to go on) is taken out, so the offer is not skipped by a stray tap.
// No bus subscriptions, no click sounds. Main thread only.
#pragma once

#include <vector>

#include "game/core/UI/UIComponent.h"
#include "game/online/External/LeaderboardController.h"
#include "game/screens/UIComponents/LeaderboardRows.h"

namespace UIComponents {

class StatsComponent : public UI::UIComponent {
public:
    // The rows of the board, for places 1 to 6.
    static constexpr const auto& ROWS = LeaderboardRows::ROWS;
    // The name the run carries on the board until it is uploaded.
    static constexpr const char* RUN_NAME = LeaderboardRows::RUN_NAME;

    StatsComponent();

private:
    void OnShow();
    // The run is in today's top five, has not been submitted, and there is a board to submit to.
    bool IsScoreInTop() const;
    void SetTop();
    void SetRows(const std::vector<External::LeaderboardController::Entry>& board);
    void SetStats();
    // The integer a count-up label of this showing counts to.
    void SetCount(const char* name, int value);

    bool _isScoreInTop = false;
};

}  // namespace UIComponents
