#include "game/online/External/LeaderboardCloudDB.h"

#include <chrono>
#include <future>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Common/Timestamp.h"
#include "game/online/External/AuthController.h"
#include "game/online/External/CloudController.h"

namespace External {
namespace {

using Snapshot = OnlineBackend::Snapshot;

double Now() { return OnlineBackend::Now(); }

// Every wait below is built into a local before it is awaited: GCC can destroy the temporaries of
// a co_await expression twice, and these hold shared answers.

// What a request answered, kept apart from the routine so that an answer after the routine was
// stopped lands here and harms nothing.
template <typename T>
struct Answer {
    std::optional<T> value;
};

}  // namespace

LeaderboardCloudDB::Leaderboard LeaderboardCloudDB::Parse(const Engine::Json::Value& value) {
    if (value.IsNull()) return Leaderboard{{}, true, Common::Timestamp::Get()};
    Engine::Result<std::vector<Entry>> list = LeaderboardController::FromValue(value);
    if (!list.IsOk()) {
        Engine::Log::Warning("Leaderboard: the board in the database does not read: " + list.Error());
        return {};
    }
    return Leaderboard{std::move(list).Value(), true, Common::Timestamp::Get()};
}

Engine::Routine LeaderboardCloudDB::LoadScore(std::shared_ptr<Leaderboard> leaderboard,
                                              std::shared_ptr<OperationStatus> status) {
    status->success = false;
    const double deadline = Now() + TIME_LIMIT;
    Engine::WaitUntil wait1([deadline] {
        const CloudController* cloud = CloudController::Current();
        return (cloud && cloud->Settled()) || Now() >= deadline;
    });
    co_await wait1;
    const CloudController* cloud = CloudController::Current();
    if (!cloud || !cloud->InitDone()) {
        Engine::Log::Warning("Leaderboard: the online services did not answer; no board");
        co_return;
    }
    auto read = std::make_shared<Answer<Engine::Result<Snapshot>>>();
    OnlineBackend::Current().Get(DB_NAME,
                                 [read](Engine::Result<Snapshot> snapshot) { read->value = std::move(snapshot); });
    Engine::WaitUntil wait2([read, deadline] { return read->value.has_value() || Now() >= deadline; });
    co_await wait2;
    if (!read->value || !read->value->IsOk()) {
        Engine::Log::Warning("Leaderboard: the board was not read: " +
                             (read->value ? read->value->Error() : std::string("no answer in time")));
        co_return;
    }
    // The parse works on its own copy of the value. A day's board is a handful of entries, which
    // reads in less time than a thread takes to start; only a child grown past that goes to a
    // worker, so that a large one never stalls a frame.
    Engine::Json::Value value = read->value->Value().value;
    if (value.Size() <= INLINE_PARSE_ENTRIES) {
        *leaderboard = Parse(value);
        status->success = true;
        co_return;
    }
    std::future<Leaderboard> parsed =
        std::async(std::launch::async, [value = std::move(value)]() { return Parse(value); });
    Engine::WaitUntil wait3(
        [&parsed] { return parsed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    co_await wait3;
    *leaderboard = parsed.get();
    status->success = true;
}

Engine::Routine LeaderboardCloudDB::SaveScore(std::shared_ptr<Leaderboard> leaderboard, std::string username,
                                              Change change, std::shared_ptr<OperationStatus> status) {
    status->success = false;
    const double deadline = Now() + TIME_LIMIT;
    // The board takes the run only under the name its account signed in with.
    auto signedIn = std::make_shared<Answer<Engine::Result<OnlineBackend::Account>>>();
    OnlineBackend::Current().SignIn(
        AuthController::InstallKey(), username,
        [signedIn](Engine::Result<OnlineBackend::Account> account) { signedIn->value = std::move(account); });
    Engine::WaitUntil wait4([signedIn, deadline] { return signedIn->value.has_value() || Now() >= deadline; });
    co_await wait4;
    if (!signedIn->value || !signedIn->value->IsOk()) {
        Engine::Log::Warning("Leaderboard: not signed in, the run is not uploaded: " +
                             (signedIn->value ? signedIn->value->Error() : std::string("no answer in time")));
        co_return;
    }
    const OnlineBackend::Account account = signedIn->value->Value();
    for (int attempt = 1; attempt <= MAX_ATTEMPTS; ++attempt) {
        auto read = std::make_shared<Answer<Engine::Result<Snapshot>>>();
        OnlineBackend::Current().Get(DB_NAME,
                                     [read](Engine::Result<Snapshot> snapshot) { read->value = std::move(snapshot); });
        Engine::WaitUntil wait5([read, deadline] { return read->value.has_value() || Now() >= deadline; });
        co_await wait5;
        if (!read->value || !read->value->IsOk()) {
            Engine::Log::Warning("Leaderboard: the board was not read for the upload: " +
                                 (read->value ? read->value->Error() : std::string("no answer in time")));
            co_return;
        }
        const Snapshot& stored = read->value->Value();
        const Leaderboard current = Parse(stored.value);
        std::vector<Entry> next = change(current.list, account.name);

        auto written = std::make_shared<Answer<OnlineBackend::PutAnswer>>();
        OnlineBackend::Current().Put(
            DB_NAME, stored.version, LeaderboardController::ToValue(next), account.token,
            [written](OnlineBackend::PutAnswer answer) { written->value = std::move(answer); });
        Engine::WaitUntil wait6([written, deadline] { return written->value.has_value() || Now() >= deadline; });
        co_await wait6;
        if (!written->value) {
            Engine::Log::Warning("Leaderboard: the upload had no answer in time");
            co_return;
        }
        switch (written->value->outcome) {
            case OnlineBackend::PutOutcome::Stored:
                leaderboard->list = std::move(next);
                leaderboard->hasLeaderboard = true;
                leaderboard->timestamp = Common::Timestamp::Get();
                status->success = true;
                co_return;
            case OnlineBackend::PutOutcome::Conflict:
                // Someone uploaded since the read: apply the run to their board.
                continue;
            case OnlineBackend::PutOutcome::Refused:
            case OnlineBackend::PutOutcome::Failed:
                Engine::Log::Warning("Leaderboard: the upload was refused: " + written->value->message);
                co_return;
        }
    }
    Engine::Log::Warning("Leaderboard: the board kept changing; the run is not uploaded");
}

}  // namespace External
