// The in-process services taken in two steps: the port at once, the file and the serving later.
// What is asked in between waits and is answered; a start that fails refuses it at once; services
// given up before they start leave nothing running.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/services/Services.h"
#include "services/backend/Server.h"
#include "services/backend/Storage.h"
#include "tests/services/DirectoryClient.h"
#include "tests/support/TestDirectory.h"

namespace ServicesTest {
namespace {

using Clock = std::chrono::steady_clock;
using Engine::Services::Connection;
using namespace std::chrono_literals;

class EmbeddedStart : public ::testing::Test {
protected:
    void TearDown() override { Connection::Reset(); }
    std::string File() const { return (directory / "services.db").string(); }

    // Asks for the health over the game's client; the answer arrives through `ready`.
    void AskHealth(std::optional<bool>& ready) {
        Engine::Services::Health([&ready](bool r) { ready = r; });
    }
    static bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        return PumpWhile([] { Connection::Pump(); }, done, limit);
    }

    Testing::TestDirectory directory{"halvane-embedded-start"};
};

TEST_F(EmbeddedStart, WhatIsAskedBeforeTheStartWaitsAndIsAnsweredOnceStarted) {
    Services::EmbeddedServices services(File(), 24h);
    // The file is there for the start to come, and nothing in it yet.
    ASSERT_TRUE(std::filesystem::exists(File()));
    EXPECT_EQ(std::filesystem::file_size(File()), 0u);
    EXPECT_FALSE(services.Started());
    EXPECT_EQ(services.SessionAddress(), "");

    Connection::Connect(services.BaseUrl());
    std::optional<bool> ready;
    AskHealth(ready);
    // Waiting, not refused: the port takes the request and holds it.
    EXPECT_FALSE(PumpUntil([&] { return ready.has_value(); }, 150ms));
    EXPECT_FALSE(services.Started());

    services.Start();
    ASSERT_TRUE(PumpUntil([&] { return ready.has_value(); }));
    EXPECT_EQ(ready, std::optional<bool>(true));
    EXPECT_TRUE(services.Started());
    EXPECT_EQ(services.Failure(), "");
    EXPECT_GT(std::filesystem::file_size(File()), 0u);
    Connection::Reset();

    // Started in full: the region directory names the session server it started.
    auto regions = ReadDirectory(services.BaseUrl());
    ASSERT_TRUE(regions.IsOk()) << regions.Error();
    ASSERT_EQ(regions.Value().size(), 1u);
    EXPECT_EQ(regions.Value()[0].address, services.SessionAddress());
    EXPECT_NE(services.SessionAddress(), "");
}

TEST_F(EmbeddedStart, TheGraceStartsThemWhenNobodyDoes) {
    Services::EmbeddedServices services(File(), 100ms);
    Connection::Connect(services.BaseUrl());
    std::optional<bool> ready;
    const auto asked = Clock::now();
    AskHealth(ready);
    ASSERT_TRUE(PumpUntil([&] { return ready.has_value(); }));
    EXPECT_EQ(ready, std::optional<bool>(true));
    EXPECT_GE(Clock::now() - asked, 90ms);
    EXPECT_TRUE(services.Started());
    // The client's kept-alive connection would hold a server thread to its time out.
    Connection::Reset();
}

TEST_F(EmbeddedStart, AStartThatFailsRefusesWhatWaitedAtOnce) {
    // Not a database: found only once the services come to open it.
    std::ofstream(File()) << std::string(8192, 'x');
    Services::EmbeddedServices services(File(), 24h);
    Connection::Connect(services.BaseUrl());
    std::optional<bool> ready;
    AskHealth(ready);
    EXPECT_FALSE(PumpUntil([&] { return ready.has_value(); }, 100ms));

    const auto started = Clock::now();
    services.Start();
    ASSERT_TRUE(PumpUntil([&] { return ready.has_value(); }));
    EXPECT_EQ(ready, std::optional<bool>(false));
    // Refused, not left to the request's time limit (two seconds for the health).
    EXPECT_LT(Clock::now() - started, 1500ms);
    EXPECT_TRUE(services.Started());
    EXPECT_NE(services.Failure().find("sqlite"), std::string::npos) << services.Failure();

    // Started in one step, the same file fails the constructor, as it always did.
    EXPECT_THROW(Services::EmbeddedServices{File()}, Services::StorageError);
    // A file that cannot be made fails at once, before any start.
    EXPECT_THROW(Services::EmbeddedServices((directory / "no" / "such" / "dir.db").string(), 24h),
                 Services::StorageError);
}

TEST_F(EmbeddedStart, ServicesGivenUpBeforeTheyStartEndAtOnceAndFreeTheirPort) {
    std::string url;
    const auto began = Clock::now();
    {
        Services::EmbeddedServices services(File(), 24h);
        url = services.BaseUrl();
        Connection::Connect(url);
        std::optional<bool> ready;
        AskHealth(ready);
        EXPECT_FALSE(PumpUntil([&] { return ready.has_value(); }, 50ms));
        Connection::Reset();
    }
    EXPECT_LT(Clock::now() - began, 2s);
    EXPECT_EQ(std::filesystem::file_size(File()), 0u);
    // The port is closed: a request now is refused at once rather than left waiting.
    Connection::Connect(url);
    std::optional<bool> ready;
    const auto asked = Clock::now();
    AskHealth(ready);
    ASSERT_TRUE(PumpUntil([&] { return ready.has_value(); }));
    EXPECT_EQ(ready, std::optional<bool>(false));
    EXPECT_LT(Clock::now() - asked, 1500ms);
}

}  // namespace
}  // namespace ServicesTest
