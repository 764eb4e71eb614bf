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

    // Sets up the ads service; called once by the start-up jobs.
    void Init();

    // Keeps `callback` (may be empty) as the one pending reward, replacing any earlier one, and
    // logs "ad_request_rewarded". The reward runs only when an ad is watched to its end, so here it
    // never runs. Development build: writes "SHOW_REWARDED" to the console and runs `callback`
    // before returning, with no analytics event.
    void ShowRewardedAd(Action callback);

protected:
    void Awake() override;

private:
    Action _callback;
};

}  // namespace External
