/*
 * Turns log calls into timestamped events and passes them through two lists, one for events held
 * until the health check succeeds and one for events due to be sent. MarkReady moves the first
 * into the second and opens the direct path. Update then empties the second each frame, posting it
 * in parts under the install key. A single mutex covers both lists and the change of readiness.
 */
#include "game/online/External/CloudController.h"

#include <charconv>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/core/Common/Timestamp.h"
#include "game/online/External/AuthController.h"

namespace External {
namespace {

constexpr std::string_view TRACE = "analytics";

std::string ValueText(const CloudController::Event& event) {
    if (const auto* text = std::get_if<std::string>(&event.paramValue)) return *text;
    // Narrowed to float before printing: a stored 0.1 prints as "0.1", without the extra digits
    // that a widened float would show as a double.
    return CloudController::FloatText(static_cast<float>(std::get<double>(event.paramValue)));
}

}  // namespace

void CloudController::Awake() { BecomeCurrent(); }

void CloudController::Start() {
    // The health answer may come after this component is destroyed. The weak pointer has expired
    // by then, and it is tested before `this` is touched.
    std::weak_ptr<bool> alive = _alive;
    OnlineBackend::Current().Health([this, alive](bool ready) {
        if (alive.expired()) return;
        if (ready) {
            MarkReady();
        } else {
            _unavailable = true;
            Engine::Log::Warning("Could not resolve all cloud service dependencies: Unavailable");
        }
    });
}

void CloudController::Update() { Flush(); }

std::string CloudController::FloatText(float value) {
    char buffer[32];
    // The buffer has ample room for the shortest form of a float. to_chars writes no terminating
    // zero, so the text is built from the returned end.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

void CloudController::LogBaseEvent(std::string_view eventName) {
    WithAppCheck(Event{std::string(eventName), {}, {}, 0});
}

// The number is stored as text, as in the other typed variants, so the event carries a string
// value.
void CloudController::LogIntEvent(std::string_view eventName, std::string_view param, int value) {
    WithAppCheck(Event{std::string(eventName), std::string(param), std::to_string(value), 0});
}

void CloudController::LogFloatEvent(std::string_view eventName, std::string_view param, float value) {
    WithAppCheck(Event{std::string(eventName), std::string(param), FloatText(value), 0});
}

void CloudController::LogStringEvent(std::string_view eventName, std::string_view param, std::string_view value) {
    WithAppCheck(Event{std::string(eventName), std::string(param), std::string(value), 0});
}

void CloudController::WithAppCheck(Event event) {
    if (IsVerbose) {
        Engine::Log::Info("LOGS " + event.name + " " + event.paramName.value_or("") + " " +
                          (event.paramName ? ValueText(event) : std::string()));
        return;
    }
    // Stamped when logged, not when sent, so an event held back for a minute still carries the
    // time it happened.
    event.time = Common::Timestamp::Get();
    LogEvent(std::move(event));
}

void CloudController::LogEvent(Event event) {
    std::lock_guard guard(_lock);
    // Readiness is tested under the same lock as the push. Otherwise MarkReady could empty the
    // queue between the two, and the event would stay behind in it unsent.
    if (_initDone.load()) {
        _outgoing.push_back(std::move(event));
        return;
    }
    // At 1000 held events, logging another drops the first and keeps the count at 1000.
    if (_queue.size() >= MAX_HELD_BACK) {
        _queue.pop_front();
        if (!_warnedFull) {
            _warnedFull = true;
            Engine::Log::Warning("Analytics: the services have not answered; the oldest events held back are dropped");
        }
    }
    _queue.push_back(std::move(event));
}

void CloudController::MarkReady() {
    std::lock_guard guard(_lock);
    // A repeated call changes nothing.
    if (_initDone.load()) return;
    // Under the lock, so an event logged meanwhile goes after every held-back one.
    _outgoing.insert(_outgoing.begin(), std::make_move_iterator(_queue.begin()), std::make_move_iterator(_queue.end()));
    _queue.clear();
    _initDone.store(true);
}

std::vector<CloudController::Event> CloudController::Outgoing() const {
    std::lock_guard guard(_lock);
    return _outgoing;
}

std::vector<CloudController::Event> CloudController::HeldBack() const {
    std::lock_guard guard(_lock);
    return {_queue.begin(), _queue.end()};
}

void CloudController::Flush() {
    std::vector<Event> batch;
    {
        std::lock_guard guard(_lock);
        if (_outgoing.empty()) return;
        // The swap takes the whole list in one short step, and the lock is released before tracing
        // and posting. Events logged during the send go into the emptied list for the next flush.
        batch.swap(_outgoing);
    }
    if (Engine::Trace::Enabled(TRACE)) {
        // Must run before the posting loop, which moves the events out of the batch.
        for (const Event& event : batch) {
            std::vector<Engine::TraceField> fields{Engine::Field("name", event.name)};
            if (event.paramName) {
                fields.push_back(Engine::Field("param", *event.paramName));
                fields.push_back(Engine::Field("value", ValueText(event)));
            }
            Engine::Trace::Emit(TRACE, "sent", std::move(fields));
        }
    }
    const std::string installKey = AuthController::InstallKey();
    // With a MAX_BATCH of 100, for instance, 250 events would go out as 0 to 99, 100 to 199 and
    // 200 to 249; the min shortens the last part.
    for (size_t from = 0; from < batch.size(); from += OnlineBackend::MAX_BATCH) {
        const size_t to = std::min(batch.size(), from + OnlineBackend::MAX_BATCH);
        std::vector<Event> part(std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(from)),
                                std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(to)));
        OnlineBackend::Current().PostEvents(part, installKey, [](Engine::Result<int> stored) {
            // Analytics are best effort: a lost batch is not sent again.
            if (!stored.IsOk()) Engine::Log::Warning("Analytics: a batch of events was not stored: " + stored.Error());
        });
    }
}

}  // namespace External
