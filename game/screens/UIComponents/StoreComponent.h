// The coin store: coins for rewarded ads, one coin an ad, and the timed coin offer (Coins::
// OfferController), which pays its coins once its number of ads has been watched within its hours,
// with the count of ads still to watch and the time left redrawn every second. Back returns to
// the screen the store was opened from (GameState::GetPrevState, so the lobby and the passes are
// set up again rather than shown bare).
//
// An ad's reward pays once, only while this showing lasts in Store; an offer ad counts only while
// the period it was asked in is still the current one and its offer is still open, so a late
// reward or a second one after the grant never pays twice. The store never spends coins. Every
// button plays the click first. Main thread only.
#pragma once

#include "engine/core/Routine.h"
#include "game/core/UI/UIComponent.h"
#include "game/screens/UIComponents/ShowingReward.h"

namespace UIComponents {

class StoreComponent : public UI::UIComponent {
public:
    // Seconds between two redraws of the offer while the store is shown.
    static constexpr float REFRESH_SECONDS = 1.0f;

    StoreComponent();

private:
    void OnShow();
    void WatchForCoin();
    void WatchForOffer();
    void RefreshOffer();
    Engine::Routine KeepRefreshing();

    ShowingReward _adReward;
};

}  // namespace UIComponents
