/*
 * Connects the online layer's interface to the engine's services and chooses which backend and
 * clock the process uses. ServicesBackend passes each request on and, where the two sides have
 * their own types, wraps the callback to translate the answer before the caller sees it. Current
 * returns the installed backend, or a built-in ServicesBackend when none is installed. Now works
 * the same way, with a replacement clock or the steady clock.
 */
#include "game/online/External/OnlineBackend.h"

#include <chrono>
#include <utility>

#include "engine/services/Services.h"
#include "engine/services/Sha256.h"

namespace External {
namespace {

namespace Services = Engine::Services;

// The engine's connection to the services: offline (every call failing) until the executable
// connects it.
class ServicesBackend final : public OnlineBackend {
public:
    void Health(std::function<void(bool)> done) override { Services::Health(std::move(done)); }

    void SignIn(const std::string& installKey, const std::string& name,
                std::function<void(Engine::Result<Account>)> done) override {
        // The callback moves into the lambda, which keeps it alive until the answer comes, after
        // this call has returned.
        Services::SignIn(installKey, name, [done = std::move(done)](Engine::Result<Services::Account> account) {
            if (!account.IsOk()) return done(Engine::Result<Account>::Failure(account.Error()));
            const Services::Account& a = account.Value();
            done(Engine::Result<Account>::Success(Account{a.token, a.playerId, a.name}));
        });
    }

    void Get(const std::string& child, std::function<void(Engine::Result<Snapshot>)> done) override {
        Services::CloudDatabase::Get(
            child, [done = std::move(done)](Engine::Result<Services::CloudDatabase::Snapshot> snapshot) {
                if (!snapshot.IsOk()) return done(Engine::Result<Snapshot>::Failure(snapshot.Error()));
                // Braced initialisers are evaluated left to right, so the version is read before
                // the value is moved out of the snapshot.
                done(Engine::Result<Snapshot>::Success(
                    Snapshot{snapshot.Value().version, std::move(snapshot).Value().value}));
            });
    }

    void Put(const std::string& child, int64_t ifMatch, const Engine::Json::Value& value, const std::string& token,
             std::function<void(PutAnswer)> done) override {
        Services::CloudDatabase::Put(child, ifMatch, value, token,
                                     [done = std::move(done)](Services::CloudDatabase::PutAnswer answer) {
                                         done(PutAnswer{Outcome(answer.outcome), answer.version, answer.message});
                                     });
    }

    void PostEvents(const std::vector<Event>& events, const std::string& installKey,
                    std::function<void(Engine::Result<int>)> done) override {
        // Hashed once for the whole batch; each event then carries the same hash and the key
        // itself goes no further.
        const std::string install = Services::Sha256Hex(installKey);
        std::vector<Services::Analytics::Event> batch;
        batch.reserve(events.size());
        for (const Event& e : events) batch.push_back({e.name, e.paramName, e.paramValue, e.time, install});
        Services::Analytics::Post(batch, std::move(done));
    }

private:
    static PutOutcome Outcome(Services::CloudDatabase::PutOutcome outcome) {
        // Failed leaves the switch for the final return, so a value that matches no case is also
        // reported as Failed.
        switch (outcome) {
            case Services::CloudDatabase::PutOutcome::Stored:
                return PutOutcome::Stored;
            case Services::CloudDatabase::PutOutcome::Conflict:
                return PutOutcome::Conflict;
            case Services::CloudDatabase::PutOutcome::Refused:
                return PutOutcome::Refused;
            case Services::CloudDatabase::PutOutcome::Failed:
                break;
        }
        return PutOutcome::Failed;
    }
};

// Returning a reference to a function-local static lets the setter assign through it and has the
// clock built on first use, whatever order other statics start in.
std::function<double()>& TestClock() {
    static std::function<double()> clock;
    return clock;
}

OnlineBackend*& Installed() {
    static OnlineBackend* installed = nullptr;
    return installed;
}

}  // namespace

OnlineBackend& OnlineBackend::Current() {
    static ServicesBackend services;
    OnlineBackend* installed = Installed();
    // The choice is made on each call, so a reference held from before an Install still points to
    // the earlier backend.
    return installed ? *installed : services;
}

void OnlineBackend::Install(OnlineBackend* backend) { Installed() = backend; }

double OnlineBackend::Now() {
    // An empty std::function tests false, which is how clearing the clock brings real time back.
    if (TestClock()) return TestClock()();
    // The steady clock never steps back, but its starting point is unspecified: only differences
    // between two readings mean anything, and they cannot be mixed with Unix times.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void OnlineBackend::SetClockForTests(std::function<double()> clock) { TestClock() = std::move(clock); }

}  // namespace External
