#include "game/online/External/OnlineBackend.h"

#include <utility>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace External {
namespace {

constexpr const char* OFFLINE = "the online services are off";

// Fails every call at the start of the next frame, as an unreachable service would answer.
class OfflineBackend final : public OnlineBackend {
public:
    void Health(std::function<void(bool)> done) override {
        Later([done = std::move(done)] { done(false); });
    }
    void SignIn(const std::string&, const std::string&, std::function<void(Engine::Result<Account>)> done) override {
        Later([done = std::move(done)] { done(Engine::Result<Account>::Failure(OFFLINE)); });
    }
    void Get(const std::string&, std::function<void(Engine::Result<Snapshot>)> done) override {
        Later([done = std::move(done)] { done(Engine::Result<Snapshot>::Failure(OFFLINE)); });
    }
    void Put(const std::string&, int64_t, const Engine::Json::Value&, const std::string&,
             std::function<void(PutAnswer)> done) override {
        Later([done = std::move(done)] { done(PutAnswer{PutOutcome::Failed, 0, OFFLINE}); });
    }
    void PostEvents(const std::vector<Event>&, const std::string&,
                    std::function<void(Engine::Result<int>)> done) override {
        Later([done = std::move(done)] { done(Engine::Result<int>::Failure(OFFLINE)); });
    }

private:
    void Later(std::function<void()> answer) {
        // A world reset drops the hook, and with it the callers of what was still pending: the
        // next call hooks in again afresh.
        if (!_hook.IsActive()) {
            _pending.clear();
            _hook = Engine::World::Current().OnPhase(Engine::FramePhase::BeginFrame, [this] { Deliver(); });
        }
        _pending.push_back(std::move(answer));
    }
    void Deliver() {
        std::vector<std::function<void()>> due = std::exchange(_pending, {});
        for (auto& answer : due) answer();
    }

    std::vector<std::function<void()>> _pending;
    Engine::Subscription _hook;
};

OnlineBackend*& Installed() {
    static OnlineBackend* installed = nullptr;
    return installed;
}

}  // namespace

OnlineBackend& OnlineBackend::Current() {
    static OfflineBackend offline;
    OnlineBackend* installed = Installed();
    return installed ? *installed : offline;
}

void OnlineBackend::Install(OnlineBackend* backend) { Installed() = backend; }

}  // namespace External
