/*
 * Takes in analytics events and handles each in the same three steps: trace it if the category is
 * on, keep a copy in memory, then hand it to the current CloudController if there is one. The
 * plain methods do this work, and the once-only methods call them after a check against a shared
 * set of keys. Awake makes this instance the one that Current returns.
 */
#include "game/online/External/LogsController.h"

#include "engine/core/Trace.h"
#include "game/online/External/CloudController.h"

namespace External {
namespace {

constexpr std::string_view TRACE_CATEGORY = "analytics";

}  // namespace

void LogsController::RegisterTrace() {
    Engine::Trace::Register(std::string(TRACE_CATEGORY),
                            "every analytics event with its parameter, as the funnel receives it and as it is sent");
}

void LogsController::Awake() { BecomeCurrent(); }

void LogsController::Keep(std::string_view key, std::string_view param, std::string value) {
    _events.push_back({std::string(key), std::string(param), std::move(value)});
}

void LogsController::LogEvent(std::string_view key) {
    if (Engine::Trace::Enabled(TRACE_CATEGORY)) Engine::Trace::Emit(TRACE_CATEGORY, key);
    // The copy is kept before the controller is looked up, so it is there even in a scene without
    // one.
    Keep(key, {}, {});
    if (CloudController* cloud = CloudController::Current()) cloud->LogBaseEvent(key);
}

void LogsController::LogIntEvent(std::string_view key, std::string_view param, int value) {
    if (Engine::Trace::Enabled(TRACE_CATEGORY)) {
        Engine::Trace::Emit(TRACE_CATEGORY, key, {Engine::Field("param", param), Engine::Field("value", value)});
    }
    Keep(key, param, std::to_string(value));
    if (CloudController* cloud = CloudController::Current()) cloud->LogIntEvent(key, param, value);
}

void LogsController::LogFloatEvent(std::string_view key, std::string_view param, float value) {
    // Converted once so that the trace and the kept copy show the same text; the controller still
    // receives the float itself.
    const std::string text = CloudController::FloatText(value);
    if (Engine::Trace::Enabled(TRACE_CATEGORY)) {
        Engine::Trace::Emit(TRACE_CATEGORY, key, {Engine::Field("param", param), Engine::Field("value", text)});
    }
    Keep(key, param, text);
    if (CloudController* cloud = CloudController::Current()) cloud->LogFloatEvent(key, param, value);
}

void LogsController::LogStringEvent(std::string_view key, std::string_view param, std::string_view value) {
    if (Engine::Trace::Enabled(TRACE_CATEGORY)) {
        Engine::Trace::Emit(TRACE_CATEGORY, key, {Engine::Field("param", param), Engine::Field("value", value)});
    }
    Keep(key, param, std::string(value));
    if (CloudController* cloud = CloudController::Current()) cloud->LogStringEvent(key, param, value);
}

// emplace reports true only when it inserted the key, so asking also marks it, and a second ask
// returns false.
bool LogsController::FirstTime(std::string_view key) { return _flags.emplace(key).second; }

void LogsController::LogEventOnce(std::string_view key) {
    if (FirstTime(key)) LogEvent(key);
}

void LogsController::LogFloatEventOnce(std::string_view key, std::string_view param, float value) {
    // Only the key is compared: after a call with "load" and 1.5, another with "load" and 2.0 is
    // dropped, although the value differs.
    if (FirstTime(key)) LogFloatEvent(key, param, value);
}

void LogsController::LogStringEventOnce(std::string_view key, std::string_view param, std::string_view value) {
    if (FirstTime(key)) LogStringEvent(key, param, value);
}

}  // namespace External
