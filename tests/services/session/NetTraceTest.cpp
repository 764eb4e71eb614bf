// The "net" trace: what a QA run reads of a session from the game's side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "tests/services/session/SessionTestSupport.h"

using namespace SessionTest;

namespace {

// Captures trace output in memory for each test. Trace is reached through static calls, so its
// settings outlast a test and are set up and undone around each one.
class NetTraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        NetworkRunner::RegisterTrace();
        Trace::Enable(NetworkRunner::TRACE);
        Trace::SetOutput([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        Trace::DisableAll();
        // The output function holds this fixture's address, so it must be gone before the fixture
        // is destroyed.
        Trace::SetOutput(nullptr);
    }
    // The lines of `event`.
    std::vector<std::string> Of(const std::string& event) const {
        // Searches the raw JSON text, so it relies on keys and values being written without spaces
        // between them. The quotes around the name keep events apart: asking for "joined" does not
        // return "player_joined".
        std::vector<std::string> found;
        for (const auto& line : lines) {
            if (line.find("\"cat\":\"net\"") != std::string::npos &&
                line.find("\"event\":\"" + event + "\"") != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }
    static bool Has(const std::string& line, const std::string& field) { return line.find(field) != std::string::npos; }
    std::vector<std::string> lines;
};

}  // namespace

// The runners of all clients write to the same list, so the index into an event's lines depends on
// the order of the steps. Each step waits for its effect before the next begins, which makes the
// first line of a kind predictable.
TEST_F(NetTraceTest, TellsTheSessionsEventsWithIdsAndReasons) {
    Loopback net;
    Client& a = net.AddClient();
    Client& b = net.AddClient();
    ASSERT_TRUE(net.Join(a, NamedStart("eu-trace-1")));
    ASSERT_TRUE(net.Join(b, NamedStart("eu-trace-1")));
    NetworkId id = net.Spawn(a, Declaration("Machine", {int32_t{0}}));
    ASSERT_TRUE(a.runner.ReleaseStateAuthority(id));
    // Waits until b has seen the release, so that the first authority line is the one without a
    // player, checked below as -1, and not the later request.
    ASSERT_TRUE(net.Until([&] { return b.runner.Find(id)->StateAuthority() == NO_PLAYER; }));
    ASSERT_TRUE(a.runner.RequestStateAuthority(id));
    ASSERT_TRUE(net.Until([&] { return a.runner.HasStateAuthority(id); }));
    ASSERT_TRUE(a.runner.Despawn(id));
    ASSERT_TRUE(net.Until([&] { return !b.runner.Find(id); }));
    b.runner.Shutdown();
    ASSERT_TRUE(net.Until([&] { return b.shutdown.has_value(); }));
    // b has left, so a and the two clients joined next take the three seats, and this client's
    // start finds the session full.
    Client& full = net.AddClient();
    ASSERT_TRUE(net.Join(net.AddClient(), NamedStart("eu-trace-1")));
    ASSERT_TRUE(net.Join(net.AddClient(), NamedStart("eu-trace-1")));
    ASSERT_TRUE(full.runner.Start(NamedStart("eu-trace-1")).IsOk());
    ASSERT_TRUE(net.Until([&] { return full.shutdown.has_value(); }));

    ASSERT_GE(Of("start").size(), 2u);
    EXPECT_TRUE(Has(Of("start")[0], "\"name\":\"eu-trace-1\""));
    ASSERT_GE(Of("joined").size(), 2u);
    EXPECT_TRUE(Has(Of("joined")[0], "\"session\":\"eu-trace-1\""));
    EXPECT_TRUE(Has(Of("joined")[0], "\"player\":" + std::to_string(a.runner.LocalPlayer())));
    EXPECT_FALSE(Of("player_joined").empty());
    EXPECT_FALSE(Of("player_left").empty());
    std::string idField = "\"id\":" + std::to_string(id);
    ASSERT_FALSE(Of("spawned").empty());
    EXPECT_TRUE(Has(Of("spawned")[0], idField));
    EXPECT_TRUE(Has(Of("spawned")[0], "\"template\":\"Machine\""));
    ASSERT_FALSE(Of("authority").empty());
    EXPECT_TRUE(Has(Of("authority")[0], idField));
    EXPECT_TRUE(Has(Of("authority")[0], "\"player\":-1"));
    ASSERT_FALSE(Of("despawned").empty());
    EXPECT_TRUE(Has(Of("despawned")[0], idField));
    std::vector<std::string> shutdowns = Of("shutdown");
    // Exactly two: b's own shutdown, then the refused start. The other three clients are still in
    // the session when the lines are read.
    ASSERT_EQ(shutdowns.size(), 2u);
    EXPECT_TRUE(Has(shutdowns[0], "\"reason\":\"Ok\""));
    EXPECT_TRUE(Has(shutdowns[1], "\"reason\":\"GameIsFull\""));
    // Each shutdown closes the runner's traffic count.
    ASSERT_GE(Of("traffic").size(), 2u);
    EXPECT_TRUE(Has(Of("traffic")[0], "\"sent_messages\":"));
}

TEST_F(NetTraceTest, SaysNothingWhenTheCategoryIsOff) {
    // Undoes what SetUp enabled but leaves the output in place, so a line written in spite of this
    // would still be caught.
    Trace::DisableAll();
    Loopback net;
    ASSERT_TRUE(net.Join(net.AddClient(), PublicStart()));
    EXPECT_TRUE(lines.empty());
}
