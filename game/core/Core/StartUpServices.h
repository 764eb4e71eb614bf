// The start-up's calls into services that live above the core: setting up ads, putting the shipped
// skin pictures back, and the leaderboard's first load.
//
// The subsystem that owns each fills it at start-up (External::CoreServices for the ads and the
// leaderboard, Skins::CoreServices for the skin pictures); one left empty does nothing, as a
// service that is not there. CoreReducer calls them at fixed points of its start-up. Main thread
// only.
#pragma once

#include <functional>

namespace Core {

class StartUpServices {
public:
    StartUpServices() = delete;

    // The fourth start-up job.
    static inline std::function<void()> InitAds;
    // The fifth and last start-up job.
    static inline std::function<void()> ResetSkinMaterials;
    // One second after the start-up began.
    static inline std::function<void()> InitLeaderboard;
};

}  // namespace Core
