// The halvane-services daemon as a real process: conditional writes under contention, hostile
// requests refused with their status and nothing stored changed, concurrent board uploads all
// kept, no answered write lost to kill -9, a clean stop on SIGTERM and the analytics report.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

#include "services/backend/Leaderboard.h"
#include "tests/services/daemon/Daemon.h"
#include "tests/support/TestDirectory.h"

namespace DaemonTest {
namespace {

using Json = nlohmann::json;

// What the tests compare of an HTTP answer. The body is a discarded JSON value when the daemon
// sent something that does not parse.
struct Answer {
    int status = 0;  // 0: no answer
    Json body;
};

// Turns both kinds of failure into values that a test can compare: no answer becomes status 0, and
// an unreadable body a discarded value. Nothing is thrown, which matters because this also runs
// inside writer threads while the daemon is being killed.
Answer ToAnswer(const httplib::Result& result) {
    if (!result) return {};
    return {result->status, Json::parse(result->body, nullptr, false)};
}

// Gives each test a daemon process and a board child of its own. The child's name is unique
// because the store may be one PostgreSQL database shared by all tests, where a fixed name would
// still hold the entries of an earlier test.
class ServicesDaemon : public ::testing::Test {
protected:
    void SetUp() override {
        board = Unique("board");
        daemon = std::make_unique<Daemon>(Daemon::Store(directory), directory / "daemon.log",
                                          std::vector<std::string>{"--leaderboard-child", board});
        // Start returns -1 if the process does not report its port in time. The fatal check then
        // skips the test body, and the log explains why.
        ASSERT_GT(daemon->Start(), 0) << daemon->Log();
    }
    // Destroying the Daemon kills a process that is still running, so none outlives its test.
    // After a successful Stop there is nothing left to kill.
    void TearDown() override { daemon.reset(); }

    // Returns the token and the install key. Each call makes a fresh key and therefore a new
    // account, even for a name used before. If the sign-in fails the token is empty, so later
    // requests are refused with a status and nothing throws here.
    std::pair<std::string, std::string> SignIn(const std::string& name) {
        const std::string key = Unique("install-key-of") + "-" + name;
        auto answer = ToAnswer(daemon->Client().Post(
            "/v1/accounts/signin", Json{{"install_key", key}, {"name", name}}.dump(), "application/json"));
        EXPECT_EQ(answer.status, 200) << answer.body.dump();
        return {answer.status == 200 ? answer.body["token"].get<std::string>() : "", key};
    }

    Answer Get(httplib::Client& client, const std::string& child) { return ToAnswer(client.Get("/v1/db/" + child)); }

    // Here ifMatch is the version that the body was built from, 0 for a child with no value yet.
    // Both headers are always sent, so tests that need one missing or malformed call the client
    // directly.
    Answer Put(httplib::Client& client, const std::string& child, std::int64_t ifMatch, const std::string& body,
               const std::string& token) {
        return ToAnswer(client.Put("/v1/db/" + child,
                                   {{"If-Match", std::to_string(ifMatch)}, {"Authorization", "Bearer " + token}}, body,
                                   "application/json"));
    }

    // Reads, appends `item` to the list and writes it back until it is stored; false when the
    // daemon stopped answering.
    bool Append(httplib::Client& client, const std::string& child, const std::string& item, const std::string& token,
                int* conflicts = nullptr) {
        for (;;) {
            Answer read = Get(client, child);
            if (read.status != 200) return false;
            // A child that was never written reads as null, and the first append starts a new list
            // from that.
            Json list = read.body["value"].is_array() ? read.body["value"] : Json::array();
            list.push_back(item);
            // The version comes from the same answer as the list. Were it read separately, another
            // writer's item stored in between could be overwritten without a conflict.
            Answer written = Put(client, child, read.body["version"].get<std::int64_t>(), list.dump(), token);
            if (written.status == 200) return true;
            // Only 409 leads to another round, because it says that someone else wrote first and a
            // fresh read can succeed. Any other status ends the loop, including 0 from a killed
            // daemon, which would otherwise be asked forever.
            if (written.status != 409) return false;
            if (conflicts) ++*conflicts;
        }
    }

    // Declared before the daemon and so destroyed after it: the log and a SQLite store inside must
    // last as long as the process.
    Testing::TestDirectory directory{"halvane-daemon"};
    std::string board;
    std::unique_ptr<Daemon> daemon;
};

// Eight threads append six items each to one list, every append being a read followed by a
// conditional write. Any lost update would leave the list shorter than the number of appends.
TEST_F(ServicesDaemon, ConditionalWritesUnderContentionKeepEveryWrite) {
    const std::string token = SignIn("Mary").first;
    const std::string child = Unique("list");
    constexpr int WRITERS = 8, EACH = 6;
    std::atomic<int> conflicts{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < WRITERS; ++w) {
        writers.emplace_back([&, w] {
            // One client for each thread, so the writers have separate connections and their
            // requests really overlap.
            httplib::Client client = daemon->Client();
            int mine = 0;
            for (int i = 0; i < EACH; ++i) {
                EXPECT_TRUE(Append(client, child, std::to_string(w) + "." + std::to_string(i), token, &mine));
            }
            conflicts += mine;
        });
    }
    for (std::thread& t : writers) t.join();
    httplib::Client client = daemon->Client();
    const Answer read = Get(client, child);
    // 8 times 6 makes 48. The version equals the number of stored writes, so refused ones did not
    // raise it, and the equal list length shows that no stored write replaced another's item.
    EXPECT_EQ(read.body["version"], WRITERS * EACH);
    EXPECT_EQ(read.body["value"].size(), static_cast<std::size_t>(WRITERS * EACH));
    // A write naming an old version is told the current one and changes nothing.
    const Answer stale = Put(client, child, 1, "[]", token);
    EXPECT_EQ(stale.status, 409);
    EXPECT_EQ(stale.body["error"], "conflict");
    EXPECT_EQ(stale.body["version"], WRITERS * EACH);
    EXPECT_EQ(Get(client, child).body, read.body);
}

// Builds a board of version 2 from two honest writes, then sends it one spoiled request after
// another. After each the board must read as before, and at the end the unspoiled write is
// accepted.
TEST_F(ServicesDaemon, HostileRequestsAreRefusedWithTheirStatusAndChangeNothing) {
    const auto [mary, maryKey] = SignIn("Mary");
    const auto [bob, bobKey] = SignIn("Bob");
    const std::string today = TodayUtc();
    const auto entry = [&](int place, const std::string& name, int room) {
        return Json{{"place", place}, {"date", today}, {"username", name}, {"room", room}};
    };
    httplib::Client client = daemon->Client();
    // The board after both honest writes: Mary's 7 goes in first, then Bob's 3 below it.
    const Json stored = Json::array({entry(1, "Mary", 7), entry(2, "Bob", 3)});
    // Mary's token with an entry in Bob's name on a still empty board. The refusal must leave the
    // version at 0, since the next write names 0 and has to succeed.
    const Answer notHers = Put(client, board, 0, Json::array({entry(1, "Bob", 3)}).dump(), mary);
    ASSERT_EQ(notHers.status, 403) << notHers.body.dump();
    ASSERT_EQ(Put(client, board, 0, Json::array({entry(1, "Mary", 7)}).dump(), mary).status, 200);
    ASSERT_EQ(Put(client, board, 1, stored.dump(), bob).status, 200);
    const Answer before = Get(client, board);

    const std::string maryBearer = "Bearer " + mary, bobBearer = "Bearer " + bob;
    // The correct next board: Bob's new 5 goes between Mary's 7 and his own 3, which moves to
    // place 3. The spoiled boards below are variations of it.
    const Json bobAgain = Json::array({entry(1, "Mary", 7), entry(2, "Bob", 5), entry(3, "Bob", 3)});
    Json maryChanged = bobAgain;
    maryChanged[0]["room"] = 8;
    // The places are numbered 1 and 2 without a gap, so the numbering is in order and only Mary's
    // absence can be the reason for the refusal.
    const Json maryRemoved = Json::array({entry(1, "Bob", 5), entry(2, "Bob", 3)});
    const Json controlName = Json::array({entry(1, "Mary", 7), entry(2, "Bo\u0007b", 5), entry(3, "Bob", 3)});
    struct Case {
        const char* what;
        httplib::Headers headers;
        std::string body;
        int status;
    };
    // The first body is 262145 bytes, one more than 256 KiB. The cases refused with 401, and the
    // stale one, carry the correct board, so only their headers can be at fault. The stale one
    // names version 1 while 2 is stored.
    const Case cases[] = {
        {"oversized body", {{"Authorization", bobBearer}, {"If-Match", "2"}}, std::string(256 * 1024 + 1, ' '), 413},
        {"bad JSON", {{"Authorization", bobBearer}, {"If-Match", "2"}}, "[{\"place\":1,", 400},
        {"no token", {{"If-Match", "2"}}, bobAgain.dump(), 401},
        {"a token nobody was given",
         {{"Authorization", "Bearer " + std::string(64, 'a')}, {"If-Match", "2"}},
         bobAgain.dump(),
         401},
        {"an install key in place of a token",
         {{"Authorization", "Bearer " + bobKey}, {"If-Match", "2"}},
         bobAgain.dump(),
         401},
        {"another player's token", {{"Authorization", maryBearer}, {"If-Match", "2"}}, bobAgain.dump(), 403},
        {"someone else's entry changed", {{"Authorization", bobBearer}, {"If-Match", "2"}}, maryChanged.dump(), 422},
        {"someone else's entry removed", {{"Authorization", bobBearer}, {"If-Match", "2"}}, maryRemoved.dump(), 422},
        {"a name with a control character", {{"Authorization", bobBearer}, {"If-Match", "2"}}, controlName.dump(), 422},
        {"a stale version", {{"Authorization", bobBearer}, {"If-Match", "1"}}, bobAgain.dump(), 409},
    };
    for (const Case& c : cases) {
        const Answer answer = ToAnswer(client.Put("/v1/db/" + board, c.headers, c.body, "application/json"));
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body.dump();
        EXPECT_TRUE(answer.body.is_object() && answer.body.contains("error") && answer.body.contains("message"))
            << c.what;
        // Compares the whole answer, version included, after every case. A change is then reported
        // against the request that made it and not only at the end.
        EXPECT_EQ(Get(client, board).body, before.body) << c.what;
    }
    // A child name outside the pattern is refused before anything reads it.
    EXPECT_EQ(ToAnswer(client.Get("/v1/db/a.b")).status, 400);
    // The board that was refused with bad headers is stored with good ones. This shows that those
    // refusals were not due to its content, and that the version is still 2.
    EXPECT_EQ(Put(client, board, 2, bobAgain.dump(), bob).status, 200);
}

TEST_F(ServicesDaemon, ConcurrentUploadsToOneDaysBoardAreAllKept) {
    // As many players as the board has places. A sixth would push someone off, and the final check
    // that everybody is kept could no longer hold.
    constexpr int PLAYERS = 5;
    std::vector<std::string> tokens;
    for (int p = 0; p < PLAYERS; ++p) tokens.push_back(SignIn("Player " + std::to_string(p)).first);
    std::vector<std::thread> uploads;
    for (int p = 0; p < PLAYERS; ++p) {
        uploads.emplace_back([&, p] {
            httplib::Client client = daemon->Client();
            // A conflict means that another player's write was stored in between. Each of the
            // other four stores only once, so a player meets at most four conflicts and is through
            // by the fifth attempt; 50 leaves ample room.
            for (int attempt = 0; attempt < 50; ++attempt) {
                const Answer read = Get(client, board);
                ASSERT_EQ(read.status, 200);
                // Does what a game client does: takes today's entries from what it read and
                // inserts its own run. It has to start from a new read each time, because a board
                // built on an old version lacks the entry that caused the conflict.
                const auto day = Services::BoardOfDay(Services::ReadStoredBoard(read.body["value"].dump()), TodayUtc());
                const auto next = Services::InsertEntry(day, "Player " + std::to_string(p), 10 + p, TodayUtc());
                const Answer written = Put(client, board, read.body["version"], Services::BoardText(next), tokens[p]);
                if (written.status == 200) return;
                // Inside this lambda a failed ASSERT only ends this player's thread. The others
                // carry on, and the test still counts as failed.
                ASSERT_EQ(written.status, 409) << written.body.dump();
            }
            ADD_FAILURE() << "player " << p << " never got the board stored";
        });
    }
    for (std::thread& t : uploads) t.join();
    httplib::Client client = daemon->Client();
    const auto stored = Services::ReadStoredBoard(Get(client, board).body["value"].dump());
    ASSERT_EQ(stored.size(), static_cast<std::size_t>(PLAYERS));
    for (int place = 1; place <= PLAYERS; ++place) {
        EXPECT_EQ(stored[place - 1].place, place);
        // Player p uploaded floor 10 + p, so the highest number leads: place 1 is Player 4 with
        // 14, place 5 is Player 0 with 10. The order must come out the same whichever upload got
        // in first.
        EXPECT_EQ(stored[place - 1].username, "Player " + std::to_string(PLAYERS - place));
    }
}

// Four writers append to one list while the daemon is killed without warning and started again,
// three times over on the same store. An item is noted only once its write was answered 200, and
// every noted item must be in the list at the end.
TEST_F(ServicesDaemon, KillNineDuringUploadsLosesNoWriteAnsweredAsStored) {
    const std::string token = SignIn("Mary").first;
    const std::string child = Unique("kill");
    // Filled by four threads at once, hence the mutex. It is kept across the rounds, so a write
    // from round 0 must also survive the two later kills.
    std::set<std::string> answered;
    std::mutex mutex;
    for (int round = 0; round < 3; ++round) {
        std::atomic<bool> dead{false};
        std::vector<std::thread> writers;
        for (int w = 0; w < 4; ++w) {
            writers.emplace_back([&, w] {
                // Made anew in each round, because the restarted daemon listens on any free port
                // and a client from an earlier round would call the old one.
                httplib::Client client = daemon->Client();
                for (int i = 0; !dead; ++i) {
                    // Round, writer and running number, such as 2.0.17, make each item unique, so
                    // finding it in the list proves that this very write was kept.
                    const std::string item = std::to_string(round) + "." + std::to_string(w) + "." + std::to_string(i);
                    if (!Append(client, child, item, token)) return;
                    std::lock_guard lock(mutex);
                    answered.insert(item);
                }
            });
        }
        // Gives the writers time to get going, so that the kill is likely to fall among writes in
        // progress.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        daemon->Kill();
        // Set after the kill, so the daemon dies while writers are still busy. Most will notice
        // through a failed request; the flag stops one that is just between two appends.
        dead = true;
        // All writers must have ended before Start, which sets the port that Client reads without
        // any lock.
        for (std::thread& t : writers) t.join();
        ASSERT_GT(daemon->Start(), 0) << daemon->Log();
    }
    httplib::Client client = daemon->Client();
    const Answer read = Get(client, child);
    ASSERT_EQ(read.status, 200);
    std::set<std::string> kept;
    for (const auto& item : read.body["value"]) kept.insert(item.get<std::string>());
    // Without this check the loop below would pass with nothing to look at if no write had been
    // answered.
    ASSERT_FALSE(answered.empty());
    // Checked in one direction only. The list may hold items nobody noted, because a write can be
    // stored just before the kill and its answer lost.
    for (const std::string& item : answered) EXPECT_TRUE(kept.count(item)) << item << " was answered as stored";
}

TEST_F(ServicesDaemon, StopsCleanlyOnSigtermAndLogsEachRequestWithoutItsSecrets) {
    const auto [token, key] = SignIn("Mary");
    httplib::Client client = daemon->Client();
    // Unique puts an underscore after its prefix, which is why the log is searched for notes_
    // below.
    EXPECT_EQ(Put(client, Unique("notes"), 0, "{}", token).status, 200);
    EXPECT_EQ(ToAnswer(client.Get("/v1/health")).status, 200);
    // A decoded line break in a path stays inside its own log line.
    EXPECT_EQ(ToAnswer(client.Get("/v1/db/x%0A2030-01-01T00:00:00Z%20forged")).status, 400);
    // Stop returns 0 only if the process ended by itself with that code within ten seconds of
    // SIGTERM. The log is read afterwards, when nothing more can be added to it.
    EXPECT_EQ(daemon->Stop(), 0);
    const std::string log = daemon->Log();
    EXPECT_NE(log.find("POST /v1/accounts/signin 200"), std::string::npos) << log;
    EXPECT_NE(log.find("PUT /v1/db/notes_"), std::string::npos) << log;
    EXPECT_NE(log.find("GET /v1/health 200"), std::string::npos) << log;
    EXPECT_NE(log.find("stopped"), std::string::npos) << log;
    // The decoded %0A would put the rest of the path at the start of a line, where it would look
    // like an entry of its own. The next check expects the break written out as the four
    // characters \x0A.
    EXPECT_EQ(log.find("\n2030-01-01T00:00:00Z"), std::string::npos) << log;
    EXPECT_NE(log.find("x\\x0A2030"), std::string::npos) << log;
    EXPECT_EQ(log.find(token), std::string::npos);
    EXPECT_EQ(log.find(key), std::string::npos);
}

TEST_F(ServicesDaemon, TheReportCountsTheCollectedEventsPerEventAndParameter) {
    // A unique event name keeps the counts apart from events that other tests left in a shared
    // database.
    const std::string name = Unique("level_start");
    Json events = Json::array();
    for (int level : {1, 1, 2}) {
        events.push_back(
            {{"name", name}, {"param", {{"name", "level"}, {"value", level}}}, {"time", 1}, {"install", "h"}});
    }
    // With levels 1, 1 and 2 from the loop, this event without a parameter makes four, the number
    // the daemon must report as stored.
    events.push_back({{"name", name}, {"time", 1}, {"install", "h"}});
    const Answer stored =
        ToAnswer(daemon->Client().Post("/v1/analytics/events", Json{{"events", events}}.dump(), "application/json"));
    ASSERT_EQ(stored.status, 202);
    EXPECT_EQ(stored.body["stored"], 4);
    Json tooMany = Json::array();
    // These 1001 events carry the same name and no parameter. If any of the refused batch were
    // stored, the report's row without a parameter would count more than 1.
    for (int i = 0; i < 1001; ++i) tooMany.push_back({{"name", name}, {"time", 1}, {"install", "h"}});
    EXPECT_EQ(
        ToAnswer(daemon->Client().Post("/v1/analytics/events", Json{{"events", tooMany}}.dump(), "application/json"))
            .status,
        413);

    // Runs the report as a second process on the same store while the daemon is still up. Its
    // error output is joined to the normal one, so a failure explains itself in the message below.
    const std::string command =
        "HALVANE_SERVICES_DB='" + Daemon::Store(directory) + "' " + HALVANE_SERVICES_BINARY + " report analytics 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    // pclose waits for the command to end and returns its wait status, from which the macro takes
    // the exit code.
    EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << out;
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> row{std::istream_iterator<std::string>(words), {}};
        // Keeps only the rows of this test's event; headings, blank lines and events of other
        // tests are passed over.
        if (!row.empty() && row[0] == name) rows.push_back(row);
    }
    // The columns are event, parameter, value and count, with "-" where there is no parameter.
    // Level 1 was sent twice and is counted in a single row.
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                        {name, "-", "-", "1"}, {name, "level", "1", "2"}, {name, "level", "2", "1"}}))
        << out;
}

}  // namespace
}  // namespace DaemonTest
