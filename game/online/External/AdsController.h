// The rewarded-ads wrapper: features that pay with an ad ask it to show one and give it the reward
// to run once the ad has been watched.
//
// There is no ads service yet, so no ad is ever shown and a reward never runs, except in a
// development build, where the reward runs at once (as it does in the engine's editor). Current is
// the wrapper of the loaded scene; it does not survive a scene load. Main thread only.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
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
    // Pays every ad at once without showing it, as the engine's editor does: the development build's
    // default; tests switch it either way.
    bool RewardAtOnce = DEV_BUILD;

    // Sets up the ads service; called once by the start-up jobs.
    void Init();

    // Keeps `callback` (may be empty) as the one pending reward, replacing any earlier one, and
    // logs "ad_request_rewarded". The reward runs only when an ad is watched to its end, so here it
    // never runs. With RewardAtOnce: writes "SHOW_REWARDED" to the console and runs `callback`
    // before returning, with no analytics event.
    void ShowRewardedAd(Action callback);
    // The service's report that the ad shown last has ended: the pending reward runs when the ad
    // was watched to its end, and is dropped either way. Without a pending reward nothing happens.
    void CompleteRewardedAd(bool rewarded);

protected:
    void Awake() override;

private:
    Action _callback;
};

}  // namespace External
