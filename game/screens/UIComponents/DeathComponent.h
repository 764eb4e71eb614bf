// The death screen of a single-player run: respawn, free in the player's very first run and
// otherwise for the current respawn price in coins, or give up, which ends the run without
// banking its oil; "Plus" opens the coin store.
//
// A respawn gives the character back its full hearts (its hearts in the current variant plus one
// for each hearts card of the run), whatever the hearts fell to; Roro, whose run is timed, gets
// RORO_TIME_SMALL seconds more instead, counted from zero when the time ran past it. Too few
// coins change nothing and shake "Plus". No bus subscriptions, no click sounds. Main thread only.
#pragma once

#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class DeathComponent : public UI::UIComponent {
public:
    DeathComponent();

private:
    void OnShow();
    void Respawn();
};

}  // namespace UIComponents
