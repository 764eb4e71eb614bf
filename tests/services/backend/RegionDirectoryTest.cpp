// The region directory: its format checked whole on both sides, and the in-process services'
// one region, reached from the services URL alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "engine/services/RegionDirectory.h"
#include "services/backend/Server.h"
#include "services/backend/Storage.h"
#include "tests/services/DirectoryClient.h"

namespace ServicesTest {
namespace {

using Engine::Services::RegionDirectory::Parse;

// The round trip compares whole texts, so the input is written just as ToText writes it: no
// spaces, and code before session. The JSON member "session" is what ends up in the field address.
TEST(RegionDirectoryFormat, ReadsTheListInItsOrderAndWritesItBack) {
    const std::string text =
        R"({"regions":[{"code":"eu","session":"eu.example.net:8480"},{"code":"us-east","session":"10.0.0.7:9000"}]})";
    auto regions = Parse(text);
    ASSERT_TRUE(regions.IsOk()) << regions.Error();
    ASSERT_EQ(regions.Value().size(), 2u);
    EXPECT_EQ(regions.Value()[0].code, "eu");
    EXPECT_EQ(regions.Value()[0].address, "eu.example.net:8480");
    EXPECT_EQ(regions.Value()[1].code, "us-east");
    EXPECT_EQ(regions.Value()[1].address, "10.0.0.7:9000");
    EXPECT_EQ(Engine::Services::RegionDirectory::ToText(regions.Value()), text);
}

TEST(RegionDirectoryFormat, RefusesAnythingButAWellFormedBoundedList) {
    // The loop runs from 0 to 64 inclusive and so makes 65 regions, r0 to r64, one above the
    // limit. Each has its own code and a valid session, which leaves the count as the only fault.
    std::string many = R"({"regions":[)";
    for (int i = 0; i <= 64; ++i)
        many += (i ? "," : "") + std::string(R"({"code":"r)") + std::to_string(i) + R"(","session":"h:1"})";
    many += "]}";
    // The list itself is valid; the 70000 letters of padding make the text too long. The expected
    // words "longer than" show that the length was what refused it.
    const std::string huge = R"({"regions":[{"code":"eu","session":"h:1"}],"pad":")" + std::string(70000, 'x') + "\"}";
    const struct {
        const char* name;
        std::string text;
        // A fragment the error must contain. It ties each refusal to its own rule, so a case
        // cannot pass because some other check happened to fail first.
        const char* says;
    } cases[] = {
        {"not JSON", "{regions", "regions:"},
        {"no list", R"({"region":[]})", "no \"regions\""},
        {"a list of another kind", R"({"regions":{"code":"eu"}})", "no \"regions\""},
        {"empty", R"({"regions":[]})", "empty"},
        {"too many", many, "more than 64"},
        {"too long", huge, "longer than"},
        {"an item no object", R"({"regions":["eu"]})", "\"code\""},
        {"no code", R"({"regions":[{"session":"h:1"}]})", "\"code\""},
        {"upper case code", R"({"regions":[{"code":"EU","session":"h:1"}]})", "\"code\""},
        {"code too long", R"({"regions":[{"code":"abcdefghijklmnopq","session":"h:1"}]})", "\"code\""},
        {"code twice", R"({"regions":[{"code":"eu","session":"a:1"},{"code":"eu","session":"b:1"}]})", "twice"},
        {"no session", R"({"regions":[{"code":"eu"}]})", "\"session\""},
        {"session without port", R"({"regions":[{"code":"eu","session":"host"}]})", "\"session\""},
        {"session port 0", R"({"regions":[{"code":"eu","session":"host:0"}]})", "\"session\""},
        {"session port too high", R"({"regions":[{"code":"eu","session":"host:70000"}]})", "\"session\""},
        {"session a number", R"({"regions":[{"code":"eu","session":8480}]})", "\"session\""},
    };
    for (const auto& c : cases) {
        auto regions = Parse(c.text);
        // Has to be an ASSERT, since the next line reads Error(), which only makes sense for a
        // refused text.
        ASSERT_FALSE(regions.IsOk()) << c.name;
        EXPECT_NE(regions.Error().find(c.says), std::string::npos) << c.name << ": " << regions.Error();
    }
}

// A daemon listening on every address names its own session server by the address a client
// reached it at; a named host is answered as it stands.
TEST(RegionDirectoryAnswer, AWildcardHostIsAnsweredWithTheAddressReached) {
    // The process id keeps test runs on the same machine from sharing a directory.
    const auto directory =
        std::filesystem::temp_directory_path() / ("halvane-region-answer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    {
        // Storage comes before the server that works on it, so it is destroyed after it. The
        // enclosing block ends both before the directory is removed below.
        auto storage = Services::OpenSqliteStorage((directory / "services.db").string());
        Services::Server server(*storage, Services::ServerSettings{});
        // Port 0 lets the system choose a free port, and Bind returns the one it got, which the
        // request below needs.
        const int port = server.Bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        // Set before the serving thread starts, so the list is not changed while a request may be
        // reading it.
        server.SetRegions({{"eu", "0.0.0.0:9000"}, {"us", "us.example.net:9000"}});
        std::thread running([&] { server.Run(); });
        auto regions = ReadDirectory("http://127.0.0.1:" + std::to_string(port));
        // Stop and join come before the first ASSERT that can leave the test: returning with the
        // thread still joinable would end the whole program through std::terminate.
        server.Stop();
        running.join();
        ASSERT_TRUE(regions.IsOk()) << regions.Error();
        ASSERT_EQ(regions.Value().size(), 2u);
        EXPECT_EQ(regions.Value()[0].address, "127.0.0.1:9000");
        EXPECT_EQ(regions.Value()[1].address, "us.example.net:9000");
    }
    std::filesystem::remove_all(directory);
}

TEST(EmbeddedServices, ServeOneRegionWhoseSessionServerStartsSessions) {
    const auto directory =
        std::filesystem::temp_directory_path() / ("halvane-embedded-region-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    // Held by pointer so that the services can be destroyed in the middle of the test while the
    // runner is still in its session.
    auto services = std::make_unique<Services::EmbeddedServices>((directory / "services.db").string());
    auto regions = ReadDirectory(services->BaseUrl());
    ASSERT_TRUE(regions.IsOk()) << regions.Error();
    ASSERT_EQ(regions.Value().size(), 1u);
    EXPECT_EQ(regions.Value()[0].code, Services::EmbeddedServices::REGION);
    EXPECT_EQ(regions.Value()[0].address, services->SessionAddress());
    // The same port number as the HTTP side whenever that UDP port is free (another process's
    // socket may hold it, and then the session server takes any other).
    const std::string& url = services->BaseUrl();
    const std::string& session = services->SessionAddress();
    // The number after the last colon: a URL ending in ":4100" gives 4100. The session address is
    // cut the same way below.
    const int httpPort = std::stoi(url.substr(url.rfind(':') + 1));
    if (session.substr(session.rfind(':') + 1) != std::to_string(httpPort)) {
        int socket = -1;
        // Differing numbers are only acceptable if the UDP port is held by someone else, so the
        // test tries to bind it itself and expects that to fail. If the bind succeeds, the session
        // server had no reason to move, and the socket is closed again.
        EXPECT_LT(BindLoopback(SOCK_DGRAM, httpPort, socket), 0) << "UDP port " << httpPort << " was free";
        if (socket >= 0) ::close(socket);
    }

    Engine::NetworkRunner runner;
    ASSERT_TRUE(StartSession(runner, regions.Value()));
    EXPECT_EQ(runner.SessionRegion(), Services::EmbeddedServices::REGION);

    // A game that quits with a player in a session still stops its services, and the player is
    // told why.
    std::optional<Engine::Wire::ShutdownReason> ended;
    // Stays empty until the callback runs, which tells "not told yet" apart from any reason the
    // runner might report.
    runner.Callbacks().shutdown = [&](Engine::Wire::ShutdownReason reason) { ended = reason; };
    // Destroys the services while the player is still connected. The runner has to be ticked
    // afterwards to take in the news, hence the pumping on the next line.
    services.reset();
    EXPECT_TRUE(PumpWhile([&] { runner.Tick(1.0f / 60.0f); }, [&] { return ended.has_value(); }));
    EXPECT_EQ(ended, Engine::Wire::ShutdownReason::ServerClosing);
    // The services were destroyed above, so their database is no longer in use when its directory
    // goes.
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace ServicesTest
