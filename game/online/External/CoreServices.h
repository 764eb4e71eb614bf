// What the online layer fills in the core at start-up: the analytics interface with the funnel of
// the loaded scene, and the start-up's ads set-up and first leaderboard load.
//
// Each call goes to the service's Current at the time of the call, so a scene without one drops it.
#pragma once

namespace External {

class CoreServices {
public:
    CoreServices() = delete;

    // Safe to call again.
    static void Register();
};

}  // namespace External
