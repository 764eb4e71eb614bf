// The game's wrapper of the analytics service: asks the online services whether they answer, holds
// the events logged until they do, then sends them, oldest first, with every later event.
//
// A scene component: each scene that logs holds one, and the readiness, the events held back and
// the events waiting for the next send end with it. Readiness is the services' answer to a health
// check made when the component starts; without an answer (offline, unreachable) the scene's events
// are held back, at most MAX_HELD_BACK of them (the oldest go first, with one warning), and never
// sent. With IsVerbose set, events are written to the console instead of being sent.
//
// Threads: events are logged on the main thread; MarkReady may come from any thread. The held-back
// queue, the outgoing batch and InitDone are guarded by one lock, so an event logged while the
// queue is flushed is sent once, after the held-back ones. The outgoing batch goes to the services
// once per frame, from the main thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Common/Singleton.h"
#include "game/online/External/OnlineBackend.h"

namespace External {

class CloudController : public Engine::Component, public Common::SceneSingleton<CloudController> {
public:
    using Event = OnlineBackend::Event;

    static constexpr size_t MAX_HELD_BACK = 1000;

    // Authored: write each event to the console ("LOGS name param value") instead of sending it.
    bool IsVerbose = false;

    // The services answered; set once, never cleared.
    bool InitDone() const { return _initDone.load(); }
    // The services answered that they are not there (offline, unreachable): nothing waits for
    // InitDone any longer in this scene.
    bool Unavailable() const { return _unavailable; }
    // InitDone, or the services said they are not there.
    bool Settled() const { return InitDone() || Unavailable(); }

    void LogBaseEvent(std::string_view eventName);
    void LogIntEvent(std::string_view eventName, std::string_view param, int value);
    // Written with a point and the shortest digits that read back as `value`, whatever the locale.
    void LogFloatEvent(std::string_view eventName, std::string_view param, float value);
    void LogStringEvent(std::string_view eventName, std::string_view param, std::string_view value);

    // The services answered: sets InitDone and queues the held-back events for sending, in the
    // order they were logged. Any thread.
    void MarkReady();

    // Events waiting for the next send, oldest first (the held-back ones are not among them).
    std::vector<Event> Outgoing() const;
    // Events held back until the services answer, oldest first.
    std::vector<Event> HeldBack() const;
    // Sends the outgoing batch now (what each frame does).
    void Flush();

    // The floats' text: shortest round-trip digits, "." as the point.
    static std::string FloatText(float value);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void WithAppCheck(Event event);
    void LogEvent(Event event);

    std::atomic<bool> _initDone{false};
    bool _unavailable = false;
    mutable std::mutex _lock;
    std::deque<Event> _queue;
    std::vector<Event> _outgoing;
    bool _warnedFull = false;
    // Answers of this component's requests, so a late answer after the scene went is dropped.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace External
