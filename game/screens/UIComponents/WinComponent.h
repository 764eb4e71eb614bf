// The floor-cleared screen: go home banking the run's unbanked oil, go home banking twice that
// after a rewarded ad, or go on to the next floor.
//
// The screen banks the oil itself (the exit that led here has not), setting the banking screen's
// count-from values first. The ad's reward pays at most once, and only while this showing is up
// and the game is still in Win: a reward that arrives after the player has moved on does nothing.
// No bus subscriptions, no click sounds. Main thread only.
#pragma once

#include "game/core/UI/UIComponent.h"
#include "game/screens/UIComponents/ShowingReward.h"

namespace UIComponents {

class WinComponent : public UI::UIComponent {
public:
    WinComponent();

    // Banks `factor` times the unbanked oil: the banking screen counts from the unbanked share and
    // the oil banked before (AnimationUnsafeOil, AnimationHomeOil), then the banked oil is saved.
    // The unbanked oil itself is left for the next run to clear. Sums stop at the largest int.
    static void Bank(int factor);

private:
    void OnShow();

    ShowingReward _adReward;
};

}  // namespace UIComponents
