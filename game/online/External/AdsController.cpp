#include "game/online/External/AdsController.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Common/Timestamp.h"
#include "game/online/External/AuthController.h"
#include "game/online/External/LogsController.h"
#include "game/online/External/OnlineBackend.h"

namespace External {
namespace {

void Log(std::string_view event) {
    if (LogsController* logs = LogsController::Current()) logs->LogEvent(event);
}

}  // namespace

void AdsController::Awake() { BecomeCurrent(); }

void AdsController::OnDestroy() {
    // The service outlives the scene; it must not call into a wrapper that is gone.
    if (_initialized) {
        Engine::AdService::SetListener({});
        Engine::AdService::SetPresenter(nullptr);
    }
}

void AdsController::Init() {
    Engine::Ref<AdsController> self(this);
    Engine::AdService::SetListener({[self](const Engine::AdService::Impression& impression) {
                                        if (self.IsAlive()) self->HandleAdImpression(impression);
                                    },
                                    [self] {
                                        if (self.IsAlive()) self->HandleRewarded();
                                    }});
    Engine::AdService::SetPresenter([self](Engine::AdService::Format format) {
        if (self.IsAlive()) self->Present(format);
    });
    _initialized = true;
}

void AdsController::Present(Engine::AdService::Format format) {
    (void)format;
    if (Engine::GameObject* overlay = Overlay.Get()) {
        overlay->SetActive(true);
    } else {
        // Nobody to draw it: close it at once, unwatched.
        Engine::AdService::Finish(Engine::Time::unscaledTimeAsDouble());
    }
}

void AdsController::ShowRewardedAd(Action callback) {
    if constexpr (DEV_BUILD) {
        if (RewardAtOnce) {
            Engine::Log::Info("SHOW_REWARDED");
            if (callback) callback();
            return;
        }
    }
    if (!_initialized) {
        Engine::Log::Warning("Ads: a rewarded ad was asked for before the ads were set up; nothing is shown");
        return;
    }
    _callback = std::move(callback);
    Log("ad_request_rewarded");
    if (!isActiveAndEnabled()) return;
    StartRoutine(Common::Coroutines::AfterFrame([] {
        if (!Engine::AdService::Show(Engine::AdService::Format::Rewarded, Engine::Time::unscaledTimeAsDouble())) {
            Engine::Log::Info("Ads: no rewarded ad to show");
        }
    }));
}

void AdsController::ShowInterstitialAd() {
    if constexpr (DEV_BUILD) {
        if (RewardAtOnce) {
            Engine::Log::Info("SHOW_INTERSTITIAL");
            return;
        }
    }
    if (!_initialized) {
        Engine::Log::Warning("Ads: an interstitial ad was asked for before the ads were set up; nothing is shown");
        return;
    }
    Log("ad_request_interstitial");
    Engine::AdService::Show(Engine::AdService::Format::Interstitial, Engine::Time::unscaledTimeAsDouble());
}

void AdsController::HandleRewarded() {
    // Never inside the service's own call: at the end of this frame.
    if (!isActiveAndEnabled()) return;
    Engine::Ref<AdsController> self(this);
    StartRoutine(Common::Coroutines::AfterFrame([self] {
        if (self.IsAlive()) self->CompleteRewardedAd(true);
    }));
}

void AdsController::CompleteRewardedAd(bool rewarded) {
    // Taken out first: the reward runs once, and may ask for another ad.
    Action reward = std::exchange(_callback, nullptr);
    if (rewarded && reward) reward();
}

bool AdsController::ReportsImpression(const Engine::AdService::Impression& impression) {
    return impression.accuracy != Engine::AdService::PriceAccuracy::Undisclosed;
}

void AdsController::HandleAdImpression(const Engine::AdService::Impression& impression) {
    if (!ReportsImpression(impression)) return;
    // Straight to the analytics service, not held back by the funnel. The collector takes one
    // parameter per event: the revenue, the figure the impression is reported for.
    OnlineBackend::Event event{"ad_impression", std::string("value"), impression.revenue, Common::Timestamp::Get()};
    OnlineBackend::Current().PostEvents({event}, AuthController::InstallKey(), [](Engine::Result<int> stored) {
        if (!stored.IsOk()) Engine::Log::Warning("Ads: the impression was not reported: " + stored.Error());
    });
}

}  // namespace External
