// The star claim of the day's task: its stars taken plainly, or doubled for DOUBLE_PRICE coins,
// then, half a second later, the star effect at the player's character and the way back to the
// lobby. The task and whether it is done are read once, when the screen is shown.
//
// A claim pays once per task: one that is not allowed (the task not done when the screen was
// shown, or its stars already taken) only leads back to the lobby, and a second press in the half
// second before the screen leaves is such a claim. Too few coins for the doubled claim shake the
// coin counter and change nothing. The way back sets the lobby up again (LobbyInit), since leaving
// the lobby took its hub down. Hiding drops the delayed effect and the way back. Main thread only.
#pragma once

#include "game/core/UI/UIComponent.h"
#include "game/progression/Daily/DailyTasks.h"

namespace UIComponents {

class ClaimStarsComponent : public UI::UIComponent {
public:
    static constexpr int DOUBLE_PRICE = 3;      // coins
    static constexpr float LEAVE_DELAY = 0.5f;  // seconds

    ClaimStarsComponent();

private:
    void OnShow();
    void Claim();
    void ClaimDoubled();
    // Whether the stars of the task read at the showing may still be taken; when not, the screen
    // leaves for the lobby at once.
    bool MayClaim();
    void Pay(int stars, const char* event);
    void ShowTask();

    Daily::DailyTasks::TaskParams _task;
    bool _completed = false;
};

}  // namespace UIComponents
