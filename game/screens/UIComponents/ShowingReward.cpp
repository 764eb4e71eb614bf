/*
 * Ties an ad's callback to one showing through a shared flag that Ask raises and Expire lowers.
 */
#include "game/screens/UIComponents/ShowingReward.h"

#include <utility>

#include "game/core/Core/GameState.h"
#include "game/online/External/AdsController.h"

namespace UIComponents {

void ShowingReward::Ask(Types::State state, std::function<void()> pay) {
    External::AdsController* ads = External::AdsController::Current();
    if (!ads) return;
    Expire();
    auto pending = std::make_shared<bool>(true);
    _pending = pending;
    ads->ShowRewardedAd([pending, state, pay = std::move(pay)] {
        const Core::GameState* game = Core::GameState::Current();
        // The flag is lowered before pay runs, so a repeated callback cannot pay this reward
        // twice.
        if (!*pending || !game || game->state != state) return;
        *pending = false;
        pay();
    });
}

void ShowingReward::Expire() {
    // Written through the pointer before the reset, because the ad's callback holds its own share
    // of the flag.
    if (_pending) *_pending = false;
    _pending.reset();
}

}  // namespace UIComponents
