/*
 * Hands out the installed analytics funnel, or one that does nothing, so callers can log at any
 * time without a null check.
 */
#include "game/core/Core/IAnalytics.h"

namespace Core {
namespace {

class DroppedAnalytics final : public IAnalytics {
public:
    void LogEvent(std::string_view) override {}
    void LogIntEvent(std::string_view, std::string_view, int) override {}
    void LogStringEvent(std::string_view, std::string_view, std::string_view) override {}
    void LogEventOnce(std::string_view) override {}
};

DroppedAnalytics dropped;
IAnalytics* installed = nullptr;

}  // namespace

// Tested on each call, so Install takes effect at once.
IAnalytics& IAnalytics::Current() { return installed ? *installed : dropped; }

void IAnalytics::Install(IAnalytics* analytics) { installed = analytics; }

}  // namespace Core
