// The rewarded-ads wrapper: features that pay with an ad ask it to show one and give it the reward
// to run once the ad has been watched.
//
// It talks to the device's ad service (Engine::AdService), which on a desktop plays the game's own
// house advert on the overlay set as Overlay. The reward of the latest request runs at the end of
// the frame in which the service reports the ad watched to its end, once: it is cleared as it runs.
// An ad closed early, or none shown, runs nothing. Each impression with a known price goes to the
// analytics service directly. A request before Init does nothing but log. Current is the wrapper
// of the loaded scene; it does not survive a scene load. Main thread only.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/AdService.h"
#include "game/core/Common/Singleton.h"

namespace External {

class AdsController : public Engine::Component, public Common::SceneSingleton<AdsController> {
public:
    using Action = std::function<void()>;

#ifdef HALVANE_DEV_BUILD
    static constexpr bool DEV_BUILD = true;
#else
    static constexpr bool DEV_BUILD = false;
#endif
    // Development builds only: pay every ad at once without showing it, as the engine's editor
    // does (the default there; tests switch it either way). Other builds never read it.
    bool RewardAtOnce = DEV_BUILD;
    // Authored: the object of the house-advert overlay, shown while an ad plays.
    Engine::Ref<Engine::GameObject> Overlay;

    // Sets up the ads service; called once by the start-up jobs.
    void Init();
    bool IsInitialized() const { return _initialized; }

    // Keeps `callback` (may be empty) as the one pending reward, replacing any earlier one, logs
    // "ad_request_rewarded" and asks for an ad at the end of this frame.
    void ShowRewardedAd(Action callback);
    // Logs "ad_request_interstitial" and asks for an interstitial ad at once; no reward.
    void ShowInterstitialAd();
    // The service's report that the ad shown last has ended: the pending reward runs now when it
    // was watched to its end and is dropped either way. Without a pending reward nothing happens.
    void CompleteRewardedAd(bool rewarded);

    // Whether an impression goes to analytics: only one whose price is disclosed.
    static bool ReportsImpression(const Engine::AdService::Impression& impression);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleRewarded();
    void HandleAdImpression(const Engine::AdService::Impression& impression);
    void Present(Engine::AdService::Format format);

    Action _callback;
    bool _initialized = false;
};

}  // namespace External
