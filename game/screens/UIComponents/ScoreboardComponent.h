// The leaderboard screen: today's top five with the run inserted as "You", and the way into the
// upload while the run made that top five (and a board was loaded for it: without one the upload
// would write an empty or stale copy over the day's board). Rows are filled as the statistics
// screen fills its board. No bus subscriptions, no click sounds. Main thread only.
#pragma once

#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class ScoreboardComponent : public UI::UIComponent {
public:
    ScoreboardComponent();

private:
    void OnShow();
    void RenderLeaderboard();
    void HandleSubmit();
};

}  // namespace UIComponents
