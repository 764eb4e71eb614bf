// Argument parsing of the executable: good options read, bad ones named.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using App::ParseCommandLine;

// The options are passed side by side in one list, so a parser that took too many or too few
// values for one of them would misread the next.
TEST(CommandLine, ReadsEveryOption) {
    auto r =
        ParseCommandLine({"--headless", "--frames", "120", "--seconds", "2.5", "--fixed-dt", "0.02", "--profile-dir",
                          "/tmp/p", "--trace", "log,state", "--scenario", "s.json", "--screen", "1080x1920"});
    // An empty error means success. It is asserted because the lines below dereference optional
    // fields, which hold nothing if parsing stopped early.
    ASSERT_EQ(r.error, "");
    // Width comes first: in "1080x1920" the number before the x is the width.
    EXPECT_EQ(r.options.screenWidth, 1080);
    EXPECT_EQ(r.options.screenHeight, 1920);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_DOUBLE_EQ(*r.options.fixedDelta, 0.02);
    EXPECT_EQ(*r.options.profileDir, "/tmp/p");
    EXPECT_EQ(r.options.trace, (std::vector<std::string>{"log", "state"}));
    EXPECT_EQ(*r.options.scenario, "s.json");
}

TEST(CommandLine, ReadsSceneAndScreenshotWithItsFrame) {
    // --screenshot comes with --frames here because it is refused without it, even when --seconds
    // is given; the table of bad arguments holds both cases.
    auto r = ParseCommandLine({"--screenshot", "out.png", "--scene", "RenderTest", "--frames", "60"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(*r.options.screenshot, "out.png");
    EXPECT_EQ(*r.options.scene, "RenderTest");
    EXPECT_EQ(r.options.frames, 60);
}

TEST(CommandLine, ReadsDumpProfile) {
    // The flag is off without arguments, so the true below can only come from the option.
    EXPECT_FALSE(ParseCommandLine({}).options.dumpProfile);
    auto r = ParseCommandLine({"--profile-dir", "/tmp/p", "--dump-profile"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.dumpProfile);
}

TEST(CommandLine, RejectsBadArgumentsWithAMessage) {
    // Each row is a complete command line with one thing wrong. The bounds show in pairs with
    // accepted values elsewhere: a --fixed-dt of 0.0009 or 2 is refused, while 0.02 and 0.5 pass.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "0"},
        {"--frames", "5x"},
        {"--seconds", "-1"},
        {"--seconds", "nan"},
        {"--fixed-dt", "0"},
        {"--fixed-dt", "2"},
        {"--trace", "log,,state"},
        {"--profile-dir"},
        {"--scenario"},
        {"--bogus"},
        {"headless"},
        {"--scene"},
        {"--screenshot"},
        {"--screenshot", "out.png"},
        {"--screenshot", "out.png", "--seconds", "2"},
        // A step so small that a second of game time would take forever to reach.
        {"--fixed-dt", "1e-300"},
        {"--fixed-dt", "0.0009"},
        {"--screen"},
        {"--screen", "720"},
        {"--screen", "720x"},
        {"--screen", "0x1280"},
        {"--screen", "720x99999"},
        {"--screen", "720x1280x3"},
        // Read strictly: what strtol and strtod would let through.
        {"--frames", " 5"},
        {"--frames", "+5"},
        {"--frames", "5 "},
        {"--frames", "99999999999999999999"},
        {"--seconds", "0x10"},
        {"--seconds", " 2"},
        {"--seconds", "+2"},
        {"--seconds", "inf"},
        {"--fixed-dt", ".5e"},
        {"--screen", " 720x 1280"},
        {"--screen", "720x+1280"},
        {"--screen", "0x2d0x1280"},
        // A screenshot is held to what one run can afford; the screen alone may be larger.
        {"--screenshot", "out.png", "--frames", "1", "--screen", "8192x8192"},
        {"--screen", "4097x4096", "--screenshot", "out.png", "--frames", "1"},
        // The services' address: http, a host and a port; not both it and --offline.
        {"--services"},
        {"--services", "localhost:8480"},
        {"--services", "http://localhost"},
        {"--services", "http://localhost:0"},
        {"--services", "http://localhost:70000"},
        {"--services", "https://localhost:8480"},
        {"--services", "http://host:8480/path"},
        {"--offline", "--services", "http://localhost:8480"},
    };
    // EXPECT lets the loop go on after a failure, so one run reports every row that was wrongly
    // accepted, named by its joined arguments.
    for (const auto& args : bad) {
        auto r = ParseCommandLine(args);
        std::string joined;
        for (const std::string& arg : args) joined += arg + " ";
        EXPECT_NE(r.error, "") << joined;
    }
    // These are the accepted neighbours of rejected rows, so that a stricter check can't pass by
    // refusing too much. The same 8192x8192 fails once a screenshot is asked for.
    EXPECT_EQ(ParseCommandLine({"--screen", "8192x8192"}).error, "");
    // 4096x4096 is 16,777,216 pixels and passes with a screenshot; 4097x4096 in the table is 4,096
    // pixels more and fails.
    EXPECT_EQ(ParseCommandLine({"--screen", "4096x4096", "--screenshot", "a.png", "--frames", "1"}).error, "");
    // Strict reading still allows an exponent: "1e1" is 10 seconds.
    EXPECT_EQ(ParseCommandLine({"--seconds", "1e1", "--fixed-dt", "0.5"}).error, "");
    // The colons inside the brackets belong to the IPv6 host; only the one after the closing
    // bracket starts the port. The address is kept as it was given.
    EXPECT_EQ(ParseCommandLine({"--services", "http://[::1]:8480"}).options.services, "http://[::1]:8480");
    EXPECT_TRUE(ParseCommandLine({"--offline"}).options.offline);
}

// A plain text search over the usage, with a list kept by hand: a new option is only covered once
// its name is added here.
TEST(CommandLine, HelpListsEveryOption) {
    std::string usage = App::UsageText();
    for (const char* option : {"--help", "--version", "--headless", "--frames", "--seconds", "--fixed-dt",
                               "--profile-dir", "--trace", "--scenario", "--scene", "--screenshot", "--dump-profile",
                               "--screen", "--services", "--offline", "HALVANE_SEED", "HALVANE_SERVICES"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}
