// The online services for a test: a cloud database in memory with versions and conditional writes,
// sign-in by install key, a collector of analytics batches, and a switch for whether they answer.
// Answers come at the start of the next frame, as the real client delivers them; with `hold` set
// they wait until Release().
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/online/External/OnlineBackend.h"

namespace Testing {

class FakeBackend final : public External::OnlineBackend {
public:
    // Installed while it lives; Use() again after a reset of the process-wide state.
    FakeBackend() { Use(); }
    // The online waits then count the engine's time, which the tests step.
    void Use() {
        External::OnlineBackend::Install(this);
        External::OnlineBackend::SetClockForTests([] { return Engine::Time::unscaledTimeAsDouble(); });
    }
    ~FakeBackend() override {
        External::OnlineBackend::Install(nullptr);
        External::OnlineBackend::SetClockForTests(nullptr);
    }

    bool healthy = true;
    bool signInWorks = true;
    bool hold = false;
    // Runs just before a write is applied: another device may write here.
    std::function<void()> beforePut;
    std::map<std::string, Snapshot> children;
    std::vector<std::vector<Event>> batches;
    std::vector<std::string> calls;  // "health", "signin Name", "get child", "put child v3"

    void Health(std::function<void(bool)> done) override {
        calls.push_back("health");
        Later([this, done = std::move(done)] { done(healthy); });
    }
    void SignIn(const std::string& installKey, const std::string& name,
                std::function<void(Engine::Result<Account>)> done) override {
        calls.push_back("signin " + name);
        Later([this, installKey, name, done = std::move(done)] {
            if (!signInWorks) return done(Engine::Result<Account>::Failure("sign-in refused"));
            done(Engine::Result<Account>::Success(Account{"token-" + installKey, "p-" + installKey, name}));
        });
    }
    void Get(const std::string& child, std::function<void(Engine::Result<Snapshot>)> done) override {
        calls.push_back("get " + child);
        Later([this, child, done = std::move(done)] {
            if (!healthy) return done(Engine::Result<Snapshot>::Failure("unreachable"));
            done(Engine::Result<Snapshot>::Success(children[child]));
        });
    }
    void Put(const std::string& child, int64_t ifMatch, const Engine::Json::Value& value, const std::string& token,
             std::function<void(PutAnswer)> done) override {
        calls.push_back("put " + child + " v" + std::to_string(ifMatch));
        Later([this, child, ifMatch, value, token, done = std::move(done)] {
            if (!healthy) return done(PutAnswer{PutOutcome::Failed, 0, "unreachable"});
            if (token.empty()) return done(PutAnswer{PutOutcome::Refused, 0, "no token"});
            if (beforePut) std::exchange(beforePut, nullptr)();
            Snapshot& stored = children[child];
            if (stored.version != ifMatch) return done(PutAnswer{PutOutcome::Conflict, stored.version, "conflict"});
            stored.value = value;
            ++stored.version;
            done(PutAnswer{PutOutcome::Stored, stored.version, ""});
        });
    }
    void PostEvents(const std::vector<Event>& events, const std::string&,
                    std::function<void(Engine::Result<int>)> done) override {
        batches.push_back(events);
        Later([done = std::move(done), n = static_cast<int>(events.size())] { done(Engine::Result<int>::Success(n)); });
    }

    // Delivers every answer held.
    void Release() {
        std::vector<std::function<void()>> due = std::exchange(_pending, {});
        for (auto& answer : due) answer();
    }

private:
    void Later(std::function<void()> answer) {
        if (!_hook.IsActive()) {
            _hook = Engine::World::Current().OnPhase(Engine::FramePhase::BeginFrame, [this] {
                if (!hold) Release();
            });
        }
        _pending.push_back(std::move(answer));
    }

    std::vector<std::function<void()>> _pending;
    Engine::Subscription _hook;
};

}  // namespace Testing
