#include "game/online/External/LogsController.h"

#include "engine/core/Trace.h"

namespace External {
namespace {

constexpr std::string_view TRACE_CATEGORY = "analytics";

}  // namespace

void LogsController::RegisterTrace() {
    Engine::Trace::Register(std::string(TRACE_CATEGORY),
                            "every analytics event with its parameter, as the funnel receives it");
}

void LogsController::Awake() { BecomeCurrent(); }

void LogsController::LogEvent(std::string_view key) {
    if (Engine::Trace::Enabled(TRACE_CATEGORY)) Engine::Trace::Emit(TRACE_CATEGORY, key);
    _events.push_back({std::string(key), {}, {}});
}

void LogsController::LogIntEvent(std::string_view key, std::string_view param, int value) {
    if (Engine::Trace::Enabled(TRACE_CATEGORY)) {
        Engine::Trace::Emit(TRACE_CATEGORY, key, {Engine::Field("param", param), Engine::Field("value", value)});
    }
    _events.push_back({std::string(key), std::string(param), std::to_string(value)});
}

void LogsController::LogStringEvent(std::string_view key, std::string_view param, std::string_view value) {
    if (Engine::Trace::Enabled(TRACE_CATEGORY)) {
        Engine::Trace::Emit(TRACE_CATEGORY, key, {Engine::Field("param", param), Engine::Field("value", value)});
    }
    _events.push_back({std::string(key), std::string(param), std::string(value)});
}

void LogsController::LogEventOnce(std::string_view key) {
    if (_flags.contains(key)) return;
    _flags.emplace(key);
    LogEvent(key);
}

}  // namespace External
