// The daemon's region: its session server beside the cloud services on the same port number, the
// region directory a game reads from the services URL alone, and the directory file checked before
// anything is served.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/services/DirectoryClient.h"
#include "tests/services/daemon/Daemon.h"
#include "tests/support/TestDirectory.h"

namespace DaemonTest {
namespace {

// gtest builds a new fixture for each test, so the stores, logs and region files of one test are
// not seen by the next. Tests that expect the daemon to serve use the Daemon helper; tests that
// expect it to give up use Run.
class DaemonRegions : public ::testing::Test {
protected:
    // The stream is a temporary, closed at the end of its statement, so the text is written out
    // before the path is handed to a daemon.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const auto path = directory / name;
        std::ofstream(path) << text;
        return path;
    }

    // Runs the daemon to its end (for arguments it refuses); its exit code, its output in `output`.
    int Run(const std::string& arguments, std::string& output) {
        const auto log = directory / "run.log";
        // Standard output goes to the log and 2>&1 then points the error stream at the same file,
        // so a message on either one is found. The single > empties run.log, so each call reads
        // just its own output.
        const std::string command = std::string(HALVANE_SERVICES_BINARY) +
                                    " --db sqlite:" + (directory / "run.db").string() + " " + arguments + " >" +
                                    log.string() + " 2>&1";
        // This waits for the daemon to exit. Arguments that it accepts and serves with would block
        // the test here.
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        output = text.str();
        // std::system gives a wait status that has to be unpacked to get the exit code. The -1 for
        // an end by signal equals neither 1 nor 2, so it can't pass for an expected refusal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    Testing::TestDirectory directory{"halvane-regions"};
};

TEST_F(DaemonRegions, AGameStartsASessionOnTheRegionTheServicesNameAlone) {
    Daemon daemon(Daemon::Store(directory), directory / "daemon.log", {"--region", "north"});
    ASSERT_GT(daemon.Start(), 0) << daemon.Log();
    auto regions = ServicesTest::ReadDirectory("http://127.0.0.1:" + std::to_string(daemon.port));
    ASSERT_TRUE(regions.IsOk()) << regions.Error();
    ASSERT_EQ(regions.Value().size(), 1u);
    EXPECT_EQ(regions.Value()[0].code, "north");
    // Without --regions the directory has one entry, the daemon itself: its --region code and the
    // same port number as the HTTP URL.
    EXPECT_EQ(regions.Value()[0].address, "127.0.0.1:" + std::to_string(daemon.port));

    Engine::NetworkRunner first, second;
    // StartSession is handed the directory and no session address, so the port can only come from
    // the entry read above.
    ASSERT_TRUE(ServicesTest::StartSession(first, regions.Value())) << daemon.Log();
    ASSERT_TRUE(ServicesTest::StartSession(second, regions.Value())) << daemon.Log();
    EXPECT_EQ(first.SessionRegion(), "north");
    EXPECT_EQ(second.SessionName(), first.SessionName()) << "both public starts match into one session";
    first.Shutdown();
    second.Shutdown();
    EXPECT_EQ(daemon.Stop(), 0) << daemon.Log();
    EXPECT_NE(daemon.Log().find("GET /v1/regions 200"), std::string::npos) << daemon.Log();
}

TEST_F(DaemonRegions, TheDirectoryFileIsAnsweredAsListed) {
    // The text is compared whole with ToText's output below, so the order of entries and keys and
    // the lack of spaces matter.
    const std::string listed =
        R"({"regions":[{"code":"eu","session":"eu.example.net:8480"},{"code":"us","session":"us.example.net:8480"}]})";
    Daemon daemon(Daemon::Store(directory), directory / "daemon.log",
                  {"--region", "us", "--regions", Write("regions.json", listed).string()});
    ASSERT_GT(daemon.Start(), 0) << daemon.Log();
    auto regions = ServicesTest::ReadDirectory("http://127.0.0.1:" + std::to_string(daemon.port));
    ASSERT_TRUE(regions.IsOk()) << regions.Error();
    EXPECT_EQ(Engine::Services::RegionDirectory::ToText(regions.Value()), listed);
    // The file gives us.example.net:8480 for this region, yet the session server listens on the
    // daemon's own address. The listed address is what games are told, not what the daemon binds.
    EXPECT_NE(daemon.Log().find("session server of region us on 127.0.0.1:" + std::to_string(daemon.port)),
              std::string::npos)
        << daemon.Log();
}

TEST_F(DaemonRegions, ABadRegionOrDirectoryFileIsRefusedBeforeServing) {
    const std::string good = R"({"regions":[{"code":"eu","session":"h:1"}]})";
    // The calls to Write run while the table is built, so the files exist before the first daemon
    // starts. The long region code has 17 letters. The long file is the good directory followed by
    // 70000 spaces, still valid JSON, so it is refused for its length alone.
    const struct {
        const char* name;
        std::string arguments;
        const char* says;
    } cases[] = {
        {"upper case region", "--region EU", "--region needs"},
        {"region too long", "--region abcdefghijklmnopq", "--region needs"},
        {"no file", "--regions " + (directory / "missing.json").string(), "missing.json"},
        {"not JSON", "--regions " + Write("bad.json", "{regions").string(), "regions:"},
        {"region not listed", "--region us --regions " + Write("eu.json", good).string(), "does not list"},
        {"bad session address",
         "--regions " + Write("address.json", R"({"regions":[{"code":"eu","session":"h"}]})").string(), "\"session\""},
        {"too long", "--regions " + Write("long.json", good + std::string(70000, ' ')).string(), "longer than"},
    };
    for (const auto& c : cases) {
        std::string output;
        // Port 0 lets the system pick a free port, so a port in use can't be the cause of the
        // exit. Code 2 means refused arguments; the port test below expects 1.
        EXPECT_EQ(Run("--listen 127.0.0.1:0 " + c.arguments, output), 2) << c.name << ": " << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.name << ": " << output;
        EXPECT_EQ(output.find("listening on"), std::string::npos) << c.name << ": " << output;
    }
}

TEST_F(DaemonRegions, AUdpPortInUseEndsTheDaemonWithTheReason) {
    // A port number free over TCP whose UDP port is taken, so only the session server fails.
    int port = -1, taken = -1;
    // Each attempt takes a free TCP port and tries the same number over UDP. The TCP socket is
    // closed afterwards so that the daemon can bind it, while the UDP socket in `taken` must stay
    // open until the daemon has run.
    for (int attempt = 0; attempt < 50 && port < 0; ++attempt) {
        int tcp = -1;
        const int free = ServicesTest::BindLoopback(SOCK_STREAM, 0, tcp);
        if (free > 0 && ServicesTest::BindLoopback(SOCK_DGRAM, free, taken) == free) port = free;
        if (port < 0 && taken >= 0) ::close(taken);
        if (tcp >= 0) ::close(tcp);
    }
    ASSERT_GT(port, 0);
    std::string output;
    EXPECT_EQ(Run("--listen 127.0.0.1:" + std::to_string(port), output), 1) << output;
    EXPECT_NE(output.find("could not listen on 127.0.0.1:" + std::to_string(port)), std::string::npos) << output;
    EXPECT_EQ(output.find("listening on"), std::string::npos) << output;
    ::close(taken);
}

}  // namespace
}  // namespace DaemonTest
