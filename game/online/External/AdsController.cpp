#include "game/online/External/AdsController.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/online/External/LogsController.h"

namespace External {

void AdsController::Awake() { BecomeCurrent(); }

void AdsController::Init() { Engine::Log::Info("Ads: no ads service in this build; rewarded ads are not shown"); }

void AdsController::ShowRewardedAd(Action callback) {
#ifdef HALVANE_DEV_BUILD
    Engine::Log::Info("SHOW_REWARDED");
    if (callback) callback();
#else
    // Kept for the completion report of the ad that would be shown at the end of this frame; with
    // no service that report never comes, so the player simply gets no reward and may ask again.
    _callback = std::move(callback);
    if (LogsController* logs = LogsController::Current()) logs->LogEvent("ad_request_rewarded");
#endif
}

}  // namespace External
