// Which online services the game ends up with: offline when told, the daemon it is pointed at,
// else its own in-process services kept beside the profile, and offline (not failing the start)
// when those cannot be started.
#include "app/OnlineServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/CommandLine.h"
#include "engine/services/Services.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestDirectory.h"

namespace {

using Engine::Services::Connection;

class OnlineServicesTest : public ::testing::Test {
protected:
    void TearDown() override { Connection::Reset(); }
    Testing::TestDirectory directory{"halvane-online"};
};

TEST_F(OnlineServicesTest, TheChoiceFollowsTheOptionsThenTheEnvironment) {
    App::Options options;
    options.offline = true;
    {
        App::OnlineServices online(options, directory, std::string("http://127.0.0.1:9"));
        EXPECT_TRUE(Connection::IsOffline());
    }
    options.offline = false;
    options.services = "http://127.0.0.1:8";
    {
        App::OnlineServices online(options, directory, std::string("http://127.0.0.1:9"));
        EXPECT_EQ(Connection::BaseUrl(), "http://127.0.0.1:8");
    }
    options.services.reset();
    {
        App::OnlineServices online(options, directory, std::string("http://127.0.0.1:9"));
        EXPECT_EQ(Connection::BaseUrl(), "http://127.0.0.1:9");
    }
    // Nothing started in-process for a daemon.
    EXPECT_FALSE(std::filesystem::exists(directory / App::OnlineServices::DATABASE_FILE));
    // Gone with the object.
    EXPECT_TRUE(Connection::IsOffline());
}

TEST_F(OnlineServicesTest, WithNothingSetTheGameRunsItsOwnServicesBesideTheProfile) {
    App::Options options;
    App::OnlineServices online(options, directory, std::nullopt);
    ASSERT_FALSE(Connection::IsOffline());
    EXPECT_EQ(Connection::BaseUrl().rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(directory / App::OnlineServices::DATABASE_FILE));
    std::optional<bool> ready;
    Engine::Services::Health([&](bool r) { ready = r; });
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         !ready && std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(std::chrono::milliseconds(2))) {
        Connection::Pump();
    }
    EXPECT_EQ(ready, std::optional<bool>(true));
}

// The start-up asks the services before its first screen shows; they start only then, and answer
// what was asked meanwhile.
TEST_F(OnlineServicesTest, TheServicesInThisProcessStartOnceTheFirstScreenShows) {
    Testing::LogRecorder log;
    App::Options options;
    App::OnlineServices online(options, directory, std::nullopt);
    std::optional<bool> ready;
    Engine::Services::Health([&](bool r) { ready = r; });
    const auto pump = [&](bool shown, std::chrono::milliseconds limit) {
        for (auto end = std::chrono::steady_clock::now() + limit; !ready && std::chrono::steady_clock::now() < end;
             std::this_thread::sleep_for(std::chrono::milliseconds(2))) {
            online.AfterFrame(shown);
            Connection::Pump();
        }
    };
    pump(false, App::OnlineServices::START_AT_THE_LATEST / 3);
    EXPECT_FALSE(ready.has_value());
    EXPECT_EQ(std::filesystem::file_size(directory / App::OnlineServices::DATABASE_FILE), 0u);
    EXPECT_EQ(log.Count("services: in this process", Engine::LogLevel::Info), 0);

    const auto shown = std::chrono::steady_clock::now();
    pump(true, std::chrono::seconds(10));
    EXPECT_EQ(ready, std::optional<bool>(true));
    EXPECT_LT(std::chrono::steady_clock::now() - shown, App::OnlineServices::START_AT_THE_LATEST);
    // Once started, said once, with the session server's region.
    for (int frame = 0; frame < 50 && !log.Count("services: in this process", Engine::LogLevel::Info); ++frame) {
        online.AfterFrame(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    online.AfterFrame(true);
    EXPECT_EQ(log.Count("services: in this process", Engine::LogLevel::Info), 1);
    EXPECT_NE(log.Find(Engine::LogLevel::Info, "region local at 127.0.0.1:"), "");
}

TEST_F(OnlineServicesTest, ServicesThatCannotStartLeaveTheGameOffline) {
    // A directory where the database file should be.
    std::filesystem::create_directories(directory / App::OnlineServices::DATABASE_FILE);
    App::Options options;
    App::OnlineServices online(options, directory, std::nullopt);
    EXPECT_TRUE(Connection::IsOffline());
}

}  // namespace
