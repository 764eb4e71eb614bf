/*
 * Checks that a region query reports the servers that answer, each with a ping within the query's
 * time limit, and completes with an empty list when none does. QueryRegions only starts the work:
 * its callback runs from a later Pump, so each test pumps in a bounded loop until the optional
 * result is filled. The first test then reuses the same region list to start a session on one of
 * the probed ports.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/services/session/SessionTestSupport.h"

using namespace SessionTest;

namespace {

Services::SessionServerOptions InRegion(std::string code) {
    Services::SessionServerOptions options;
    options.region = std::move(code);
    return options;
}

}  // namespace

TEST(RegionProbe, EveryRegionThatAnswersIsListedWithItsPingOnTheSessionPort) {
    // Two regions on their own threads, and a listed one that never answers.
    Services::SessionServer eu(InRegion("eu")), us(InRegion("us"));
    auto euPort = eu.Start("127.0.0.1:0");
    auto usPort = us.Start("127.0.0.1:0");
    ASSERT_TRUE(euPort.IsOk() && usPort.IsOk());
    std::string silent;
    {
        // Port 0 asks the system for a free port. Leaving the block destroys this server, so the
        // address keeps a real port number with no server behind it.
        Services::SessionServer closed;
        silent = "127.0.0.1:" + std::to_string(closed.Open("127.0.0.1:0").ValueOr(0));
    }
    NetworkRunner runner;
    runner.SetRegions({{"us", "127.0.0.1:" + std::to_string(usPort.Value())},
                       {"asia", silent},
                       {"eu", "127.0.0.1:" + std::to_string(euPort.Value())},
                       {"BAD", "127.0.0.1:1"}});
    std::optional<std::vector<RegionPing>> result;
    runner.QueryRegions([&](std::vector<RegionPing> regions) { result = std::move(regions); },
                        std::chrono::milliseconds(1000));
    EXPECT_FALSE(result) << "the answer comes at a pump, never inside the query";
    // At least 5000 ms of sleeping in total, five times the query's limit, so running out means
    // the callback never came.
    for (int i = 0; i < 5000 && !result; ++i) {
        runner.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(result);
    std::vector<std::string> codes;
    for (const auto& region : *result) {
        codes.push_back(region.code);
        EXPECT_GE(region.pingMs, 0);
        EXPECT_LT(region.pingMs, 1000);
    }
    // Sorted first, so the test does not depend on the order in which answers arrive.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::string>{"eu", "us"}));
    EXPECT_GE(eu.Stats().probesAnswered, 1u);
    EXPECT_FALSE(runner.IsQueryingRegions());

    // The same port serves sessions: a start in the chosen region lands there.
    Client client;
    client.runner.SetRegions(runner.Regions());
    SessionStartArgs args = PublicStart();
    args.fixedRegion = "eu";
    ASSERT_TRUE(client.runner.Start(args).IsOk());
    // A shutdown also ends the wait, so a refused start fails at once instead of using up every
    // pass.
    for (int i = 0; i < 5000 && !client.runner.IsRunning() && !client.shutdown; ++i) {
        client.runner.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(client.runner.IsRunning());
    EXPECT_EQ(client.runner.SessionRegion(), "eu");
}

TEST(RegionProbe, NoRegionThatAnswersGivesAnEmptyList) {
    NetworkRunner runner;
    runner.SetRegions({{"eu", "127.0.0.1:1"}});
    std::optional<std::vector<RegionPing>> result;
    runner.QueryRegions([&](std::vector<RegionPing> regions) { result = std::move(regions); },
                        std::chrono::milliseconds(100));
    for (int i = 0; i < 5000 && !result; ++i) {
        runner.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // An unset optional means no callback; an empty vector means a callback that found nothing.
    // Only the second passes.
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->empty());
}
