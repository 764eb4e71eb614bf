// Which online services the game ends up with: offline when told, the daemon it is pointed at,
// else its own in-process services kept beside the profile, and offline (not failing the start)
// when those cannot be started.
#include "app/OnlineServices.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/CommandLine.h"
#include "engine/services/Services.h"

namespace {

using Engine::Services::Connection;

class OnlineServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory =
            std::filesystem::temp_directory_path() / ("halvane-online-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
    }
    void TearDown() override {
        Connection::Reset();
        std::filesystem::remove_all(directory);
    }
    std::filesystem::path directory;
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

TEST_F(OnlineServicesTest, ServicesThatCannotStartLeaveTheGameOffline) {
    // A directory where the database file should be.
    std::filesystem::create_directories(directory / App::OnlineServices::DATABASE_FILE);
    App::Options options;
    App::OnlineServices online(options, directory, std::nullopt);
    EXPECT_TRUE(Connection::IsOffline());
}

}  // namespace
