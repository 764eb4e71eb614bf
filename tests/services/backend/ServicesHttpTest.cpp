// The services over HTTP, driven through the game's client and a raw one: accounts, conditional
// writes, the board child and hostile requests, each refusal leaving the store as it was.
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/services/ServicesFixture.h"

namespace ServicesTest {
namespace {

using Engine::Services::CloudDatabase::PutOutcome;

// Two install keys that differ in a single letter, standing for two devices and so for two
// accounts.
const std::string KEY_A = "install-key-of-device-a-0123456789";
const std::string KEY_B = "install-key-of-device-b-0123456789";

class ServicesHttp : public ServicesFixture {};

// The answer arrives through a callback, so the test pumps until the optional is filled. An empty
// optional means no answer came, which is a different failure from an answer of false.
TEST_F(ServicesHttp, HealthAnswersReady) {
    std::optional<bool> ready;
    Engine::Services::Health([&](bool r) { ready = r; });
    ASSERT_TRUE(PumpUntil([&] { return ready.has_value(); }));
    EXPECT_TRUE(*ready);
}

// Signs in twice with one key under different names and once with another key. The account follows
// the key alone: the id stays, the name is replaced by the latest one, and each sign-in hands out
// a new token.
TEST_F(ServicesHttp, TheSameInstallKeySignsInToTheSameAccount) {
    const auto first = SignIn(KEY_A, "Mary");
    const auto again = SignIn(KEY_A, "Mary Jane");
    const auto other = SignIn(KEY_B, "Bob");
    EXPECT_EQ(first.playerId, again.playerId);
    EXPECT_NE(first.playerId, other.playerId);
    EXPECT_NE(first.token, again.token);
    EXPECT_EQ(again.name, "Mary Jane");
    // Both tokens of the account stay valid.
    EXPECT_EQ(Write("notes", 0, "1", first.token).outcome, PutOutcome::Stored);
    // Names version 1, which the write with the first token just created. Both writes pass the
    // version check, so a failure here would point at the token.
    EXPECT_EQ(Write("notes", 1, "2", again.token).outcome, PutOutcome::Stored);
    // A long name is cut to 27 code points, not bytes.
    std::string longName;
    // Thirty characters of two bytes make 60 bytes. Cut to 27 characters that leaves 54 bytes, the
    // length used in the expected text.
    for (int i = 0; i < 30; ++i) longName += "\xC3\xA9";
    EXPECT_EQ(SignIn(KEY_B, longName).name, longName.substr(0, 54));
}

TEST_F(ServicesHttp, NeitherKeysNorTokensAreStoredInTheClear) {
    const auto account = SignIn(KEY_A, "Mary");
    // The committed sign-in is in the file or its write-ahead log.
    std::ifstream file(directory / "services.db", std::ios::binary);
    // The file is read raw and not queried, so a key or token would be found in whatever table or
    // page it had been left.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::ifstream wal(directory / "services.db-wal", std::ios::binary);
    bytes.append((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(KEY_A), std::string::npos);
    EXPECT_EQ(bytes.find(account.token), std::string::npos);
    // The hash of the key must be present. This also shows that the two searches above looked at
    // bytes that really hold the sign-in and did not pass on an empty read.
    EXPECT_NE(bytes.find(Engine::Services::Sha256Hex(KEY_A)), std::string::npos);
}

// Follows one child through its versions: 0 while nothing is stored, 1 after the first write, 2
// after the second. A write counts only when it names the version that is current at that moment.
TEST_F(ServicesHttp, WritesAreConditionalOnTheVersionRead) {
    const auto account = SignIn(KEY_A, "Mary");
    const auto empty = Read("notes");
    EXPECT_EQ(empty.version, 0);
    EXPECT_TRUE(empty.value.IsNull());

    const auto stored = Write("notes", 0, "{\"a\":1}", account.token);
    ASSERT_EQ(stored.outcome, PutOutcome::Stored) << stored.message;
    EXPECT_EQ(stored.version, 1);
    // A second writer that read version 0 is told about version 1 and changes nothing.
    const auto stale = Write("notes", 0, "{\"a\":2}", account.token);
    EXPECT_EQ(stale.outcome, PutOutcome::Conflict);
    EXPECT_EQ(stale.status, 409);
    EXPECT_EQ(stale.version, 1);
    const auto read = Read("notes");
    EXPECT_EQ(read.version, 1);
    EXPECT_EQ(Engine::Json::ToText(read.value), "{\"a\":1}");
    EXPECT_EQ(Write("notes", 1, "{\"a\":3}", account.token).version, 2);
    // The child is at version 2 here, and naming 5 is a conflict as well. The versions must be
    // equal; a number ahead of the stored one is refused like one behind it.
    EXPECT_EQ(Write("notes", 5, "{\"a\":4}", account.token).outcome, PutOutcome::Conflict);
}

TEST_F(ServicesHttp, TheBoardTakesOneEntryOfTheWriterAndRefusesTheRest) {
    const auto mary = SignIn(KEY_A, "Mary");
    const auto bob = SignIn(KEY_B, "Bob");
    // The date is fixed, so this write is stored only while the fixture's services take 2026-12-28
    // as the current day.
    const std::string first = "[{\"place\":1,\"date\":\"2026-12-28\",\"username\":\"Mary\",\"room\":4}]";
    ASSERT_EQ(Write("leaderboard", 0, first, mary.token).outcome, PutOutcome::Stored);
    // A run of 6 goes above Mary's 4, so Bob takes place 1 and Mary moves to 2. The same text is
    // sent with both tokens below, which leaves the token as the only difference between refused
    // and stored.
    const std::string bobAbove =
        "[{\"place\":1,\"date\":\"2026-12-28\",\"username\":\"Bob\",\"room\":6},"
        "{\"place\":2,\"date\":\"2026-12-28\",\"username\":\"Mary\",\"room\":4}]";
    // Bob's token cannot put Mary's name on the board, nor Mary's token Bob's.
    const auto forged = Write("leaderboard", 1, bobAbove, mary.token);
    EXPECT_EQ(forged.outcome, PutOutcome::Refused);
    EXPECT_EQ(forged.status, 403);
    const std::string maryRemoved = "[{\"place\":1,\"date\":\"2026-12-28\",\"username\":\"Bob\",\"room\":6}]";
    // Bob's own entry is in order, but Mary's is gone, and that makes it 422 and not 403. The
    // refusal leaves the version at 1, which the next write relies on.
    EXPECT_EQ(Write("leaderboard", 1, maryRemoved, bob.token).status, 422);
    const auto taken = Write("leaderboard", 1, bobAbove, bob.token);
    EXPECT_EQ(taken.outcome, PutOutcome::Stored) << taken.message;
    EXPECT_EQ(Engine::Json::ToText(Read("leaderboard").value), bobAbove);
}

// The daemon's tests hold the other hostile requests (run over both stores).
TEST_F(ServicesHttp, MalformedWritesAreRefusedAndChangeNothing) {
    const auto mary = SignIn(KEY_A, "Mary");
    const std::string board = "[{\"place\":1,\"date\":\"2026-12-28\",\"username\":\"Mary\",\"room\":4}]";
    ASSERT_EQ(Write("leaderboard", 0, board, mary.token).outcome, PutOutcome::Stored);
    const std::string bearer = "Bearer " + mary.token;
    // A correct next board for Mary at version 1, her 5 above her 4. Sent with a good token and
    // If-Match it would be taken, so the cases that use it fail because of their headers.
    const std::string next =
        "[{\"place\":1,\"date\":\"2026-12-28\",\"username\":\"Mary\",\"room\":5},"
        "{\"place\":2,\"date\":\"2026-12-28\",\"username\":\"Mary\",\"room\":4}]";
    struct Case {
        const char* what;
        std::string path;
        httplib::Headers headers;
        std::string body;
        int status;
    };
    // Each row breaks one thing. The hundred brackets are balanced, so that text is refused for
    // its depth and not its syntax; a missing If-Match gives 428 but an unusable one 400; and
    // %2e%2e decodes to two dots, which a child name may not contain.
    const Case cases[] = {
        {"JSON nested too deep",
         "/v1/db/notes",
         {{"Authorization", bearer}, {"If-Match", "0"}},
         std::string(100, '[') + std::string(100, ']'),
         400},
        {"a made-up token", "/v1/db/leaderboard", {{"Authorization", "Bearer 00ff"}, {"If-Match", "1"}}, next, 401},
        {"no If-Match", "/v1/db/leaderboard", {{"Authorization", bearer}}, next, 428},
        {"If-Match not a number", "/v1/db/leaderboard", {{"Authorization", bearer}, {"If-Match", "-1"}}, next, 400},
        {"a child name outside the pattern",
         "/v1/db/lead%2e%2e",
         {{"Authorization", bearer}, {"If-Match", "0"}},
         "1",
         400},
    };
    // A plain HTTP client lets a case leave out or spoil a header.
    httplib::Client raw = Raw();
    for (const Case& c : cases) {
        auto answer = raw.Put(c.path, c.headers, c.body, "application/json");
        // An empty result means that no HTTP answer came at all. Reading a status from it would be
        // invalid, so the test ends here.
        ASSERT_TRUE(answer) << c.what << ": " << httplib::to_string(answer.error());
        EXPECT_EQ(answer->status, c.status) << c.what << ": " << answer->body;
        // With exceptions switched off, a body that is no JSON becomes a discarded value. That is
        // not an object, so the check below fails with the body in its message instead of
        // throwing.
        const auto body = nlohmann::json::parse(answer->body, nullptr, false);
        EXPECT_TRUE(body.is_object() && body.contains("error") && body.contains("message"))
            << c.what << ": " << answer->body;
    }
    // Version 1 and the unchanged text show that no refused write touched the board, and version 0
    // that the too deeply nested one never created its child.
    const auto after = Read("leaderboard");
    EXPECT_EQ(after.version, 1);
    EXPECT_EQ(Engine::Json::ToText(after.value), board);
    EXPECT_EQ(Read("notes").version, 0);
}

TEST_F(ServicesHttp, AnalyticsAreStoredAndCounted) {
    const std::string install = Engine::Services::Sha256Hex(KEY_A);
    // Five events that fall into four groups, since the first two are identical. They cover a
    // number, a text and no parameter at all.
    std::vector<Engine::Services::Analytics::Event> events = {
        {"level_start", "level", 1.0, NOON, install},   {"level_start", "level", 1.0, NOON, install},
        {"level_start", "level", 2.5, NOON, install},   {"ad_shown", "where", std::string("lobby"), NOON, install},
        {"app_open", std::nullopt, 0.0, NOON, install},
    };
    std::optional<Engine::Result<int>> stored;
    Engine::Services::Analytics::Post(events, [&](Engine::Result<int> n) { stored = n; });
    ASSERT_TRUE(PumpUntil([&] { return stored.has_value(); }));
    ASSERT_TRUE(stored->IsOk()) << stored->Error();
    EXPECT_EQ(stored->Value(), 5);
    const auto counts = storage->CountEvents();
    // One row for each distinct name and parameter, in order of name and then value. Values are
    // kept as JSON text, which is why lobby keeps its quotes and the level reads 1.0, while an
    // event without a parameter has an empty parameter name.
    ASSERT_EQ(counts.size(), 4u);
    EXPECT_EQ(counts[0].name, "ad_shown");
    EXPECT_EQ(counts[0].paramValue, "\"lobby\"");
    EXPECT_EQ(counts[1].name, "app_open");
    EXPECT_EQ(counts[1].paramName, "");
    EXPECT_EQ(counts[2].paramValue, "1.0");
    EXPECT_EQ(counts[2].count, 2);
    EXPECT_EQ(counts[3].paramValue, "2.5");

    // A batch with one bad event stores none of it.
    httplib::Client raw = Raw();
    // The first event is valid and the second has a space and an exclamation mark in its name. Had
    // the first been stored on its own, it would show as a fifth row in the count below.
    auto refused =
        raw.Post("/v1/analytics/events",
                 "{\"events\":[{\"name\":\"ok\",\"time\":1,\"install\":\"x\"},{\"name\":\"bad name!\",\"time\":1,"
                 "\"install\":\"x\"}]}",
                 "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 422);
    EXPECT_EQ(storage->CountEvents().size(), 4u);
}

}  // namespace
}  // namespace ServicesTest

namespace ServicesTest {
namespace {

// A game that ends within its first frame stops the in-process services before they listen.
TEST(EmbeddedServices, StopAtOnceEvenBeforeTheyListen) {
    const auto directory = std::filesystem::temp_directory_path() / ("halvane-embedded-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    // Whether the stop overtakes the start depends on thread timing, so it is tried fifty times.
    // Each round destroys its services at the closing brace, and the next one opens the same
    // database file again.
    for (int i = 0; i < 50; ++i) {
        Services::EmbeddedServices services((directory / "services.db").string());
        // A prefix test: rfind limited to position 0 returns 0 only if the URL begins with this
        // text. The address is thus already known when the constructor returns.
        EXPECT_EQ(services.BaseUrl().rfind("http://127.0.0.1:", 0), 0u);
    }
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace ServicesTest
