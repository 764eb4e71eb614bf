// The services in this process on loopback over a fresh SQLite file, at a fixed day, and the
// engine's client connected to them.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/services/Services.h"
#include "services/backend/Server.h"
#include "services/backend/Storage.h"
#include "tests/support/TestDirectory.h"

namespace ServicesTest {

// 2026-12-28 12:00:00 UTC
inline constexpr std::int64_t NOON = 1798459200;

// Runs a real Services::Server on its own thread over storage in a temporary directory, with the
// engine's client connected to its loopback port. SignIn, Read and Write turn the client's
// callbacks into plain return values: each starts a call, pumps on the test's thread until the
// callback has stored an answer, and unwraps it. The server's clock reads `now`, so the day stays
// fixed unless a test changes it.
class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        storage = Services::OpenSqliteStorage((directory / "services.db").string());
        Services::ServerSettings settings;
        settings.clock = [this] { return now; };
        server = std::make_unique<Services::Server>(*storage, settings);
        // Port 0 lets the system choose a free one, so test runs side by side do not collide. It
        // is bound before the thread starts, so the address is known by the time the client
        // connects.
        port = server->Bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        runner = std::thread([this] { server->Run(); });
        baseUrl = "http://127.0.0.1:" + std::to_string(port);
        Engine::Services::Connection::Connect(baseUrl);
    }

    // The order matters: the client lets go of its connection first, Stop makes Run return, and
    // the join ensures that the thread no longer uses the server when it is destroyed. The storage
    // goes last because the server works on a reference to it.
    void TearDown() override {
        Engine::Services::Connection::Reset();
        server->Stop();
        runner.join();
        server.reset();
        storage.reset();
    }

    // Pumps the client until `done` holds, for at most `limit` of real time.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        // `done` is tested before the time limit, so a condition that already holds returns true
        // without a pump.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // Callbacks run only from here; sleeping alone would wait out the limit.
            Engine::Services::Connection::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // On failure the test is marked failed but goes on with a default Account, so a caller sees
    // that failure first and perhaps others that follow from it.
    Engine::Services::Account SignIn(const std::string& key, const std::string& name) {
        std::optional<Engine::Result<Engine::Services::Account>> answer;
        Engine::Services::SignIn(key, name, [&](Engine::Result<Engine::Services::Account> a) { answer = a; });
        EXPECT_TRUE(PumpUntil([&] { return answer.has_value(); }));
        EXPECT_TRUE(answer && answer->IsOk()) << (answer ? answer->Error() : "no answer");
        return answer && answer->IsOk() ? answer->Value() : Engine::Services::Account{};
    }

    // Fails the test on an error answer as SignIn does, so use it only where the read should
    // succeed.
    Engine::Services::CloudDatabase::Snapshot Read(const std::string& child) {
        std::optional<Engine::Result<Engine::Services::CloudDatabase::Snapshot>> answer;
        Engine::Services::CloudDatabase::Get(child, [&](auto a) { answer = a; });
        EXPECT_TRUE(PumpUntil([&] { return answer.has_value(); }));
        EXPECT_TRUE(answer && answer->IsOk()) << (answer ? answer->Error() : "no answer");
        return answer && answer->IsOk() ? answer->Value() : Engine::Services::CloudDatabase::Snapshot{};
    }

    // Unlike Read, it hands back whatever answer came, so a test can check a refused write; only
    // bad JSON or no answer at all fails here.
    Engine::Services::CloudDatabase::PutAnswer Write(const std::string& child, std::int64_t ifMatch,
                                                     const std::string& json, const std::string& token) {
        auto value = Engine::Json::Parse(json);
        EXPECT_TRUE(value.IsOk()) << json;
        std::optional<Engine::Services::CloudDatabase::PutAnswer> answer;
        Engine::Services::CloudDatabase::Put(child, ifMatch, value.IsOk() ? value.Value() : Engine::Json::Value(),
                                             token, [&](auto a) { answer = a; });
        EXPECT_TRUE(PumpUntil([&] { return answer.has_value(); }));
        return answer.value_or(Engine::Services::CloudDatabase::PutAnswer{});
    }

    // A raw client, for requests the game's client would never send.
    httplib::Client Raw() const {
        // Goes straight to the port, past Connection, and blocks the test's thread until the reply
        // or the five-second time out; no pumping is needed.
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(std::chrono::seconds(5));
        return client;
    }

    std::int64_t now = NOON;
    // Declared before the storage and so destroyed after it: the directory outlives the open
    // database file.
    Testing::TestDirectory directory{"halvane-services-test"};
    std::unique_ptr<Services::Storage> storage;
    std::unique_ptr<Services::Server> server;
    std::thread runner;
    int port = 0;
    std::string baseUrl;
};

}  // namespace ServicesTest
