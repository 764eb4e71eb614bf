#include "game/online/External/AdsController.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/online/External/LogsController.h"

namespace External {

void AdsController::Awake() { BecomeCurrent(); }

void AdsController::Init() { Engine::Log::Info("Ads: no ads service in this build; rewarded ads are not shown"); }

void AdsController::ShowRewardedAd(Action callback) {
    if (RewardAtOnce) {
        Engine::Log::Info("SHOW_REWARDED");
        if (callback) callback();
        return;
    }
    // Kept for the completion report of the ad that would be shown at the end of this frame; with
    // no service that report never comes, so the player simply gets no reward and may ask again.
    _callback = std::move(callback);
    if (LogsController* logs = LogsController::Current()) logs->LogEvent("ad_request_rewarded");
}

void AdsController::CompleteRewardedAd(bool rewarded) {
    // Taken out first: the reward may ask for another ad.
    Action reward = std::move(_callback);
    _callback = nullptr;
    if (rewarded && reward) reward();
}

}  // namespace External
