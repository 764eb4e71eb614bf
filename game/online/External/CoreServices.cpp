/*
 * Connects the core's hooks to the online services. Analytics events go to the current
 * LogsController, and the two start-up hooks reach the ads and leaderboard controllers in the same
 * way. No controller pointer is kept between calls, so scenes may replace theirs freely.
 */
#include "game/online/External/CoreServices.h"

#include "game/core/Core/IAnalytics.h"
#include "game/core/Core/StartUpServices.h"
#include "game/online/External/AdsController.h"
#include "game/online/External/LeaderboardController.h"
#include "game/online/External/LogsController.h"

namespace External {
namespace {

// The funnel is a component of each scene, so every event asks for the one loaded now.
class SceneFunnel final : public Core::IAnalytics {
public:
    void LogEvent(std::string_view key) override {
        if (LogsController* logs = LogsController::Current()) logs->LogEvent(key);
    }
    void LogIntEvent(std::string_view key, std::string_view param, int value) override {
        if (LogsController* logs = LogsController::Current()) logs->LogIntEvent(key, param, value);
    }
    void LogStringEvent(std::string_view key, std::string_view param, std::string_view value) override {
        if (LogsController* logs = LogsController::Current()) logs->LogStringEvent(key, param, value);
    }
    void LogEventOnce(std::string_view key) override {
        if (LogsController* logs = LogsController::Current()) logs->LogEventOnce(key);
    }
};

}  // namespace

void CoreServices::Register() {
    // Static storage keeps the address handed to Install valid after Register returns. A repeated
    // call passes the same object and assigns equivalent hooks.
    static SceneFunnel funnel;
    Core::IAnalytics::Install(&funnel);
    Core::StartUpServices::InitAds = [] {
        if (AdsController* ads = AdsController::Current()) ads->Init();
    };
    // No status is passed, so the outcome of this load shows only in the controller's `score`.
    Core::StartUpServices::InitLeaderboard = [] {
        if (LeaderboardController* board = LeaderboardController::Current()) board->InitLeaderboard();
    };
}

}  // namespace External
