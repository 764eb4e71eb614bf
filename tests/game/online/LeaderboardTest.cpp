// The daily leaderboard over its two stores: the profile's copy and the cloud database, the latter
// reached through a fake of the online services.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/PersistenceController.h"
#include "game/online/External/CloudController.h"
#include "game/online/External/LeaderboardCloudDB.h"
#include "game/online/External/LeaderboardController.h"
#include "game/online/External/LeaderboardPrefCache.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/game/online/FakeBackend.h"

using Engine::GameObject;
using External::LeaderboardController;
using ::testing::ElementsAre;
using Entry = LeaderboardController::Entry;
using Leaderboard = LeaderboardController::Leaderboard;

namespace {

// The tests set the clock to NOW, and TODAY has to be the date of that moment, or the entries
// dated with it would not count as today's.
constexpr int64_t NOW = 1'700'000'000;  // 2023-11-14, UTC
constexpr const char* TODAY = "2023-11-14";

// Rows as "place:name:floor", the way the screens list them.
std::vector<std::string> Rows(const std::vector<Entry>& board) {
    // The place is taken from the entry and not from its position, so a board that is sorted but
    // not renumbered shows up as wrong.
    std::vector<std::string> rows;
    for (const auto& e : board)
        rows.push_back(std::to_string(e.place) + ":" + e.username + ":" + std::to_string(e.room));
    return rows;
}

// Reads the database directly, past the controller, to show what was really written. A child that
// is absent or does not read as a list comes back as an empty board.
std::vector<Entry> Stored(const Testing::FakeBackend& backend) {
    auto found = backend.children.find("leaderboard");
    if (found == backend.children.end()) return {};
    return LeaderboardController::FromValue(found->second.value).ValueOr({});
}

class LeaderboardTest : public Testing::ProfileFixture {
protected:
    // The base set-up runs first, and Use() then installs the backend again, although its
    // constructor has already done so. The clock is fixed before the components are created, and
    // the controller gets its cache and database by hand.
    void SetUp() override {
        ProfileFixture::SetUp();
        backend.Use();
        Common::Timestamp::SetClockForTests(NOW);
        cloud = GameObject::Create("Services")->AddComponent<External::CloudController>();
        GameObject* object = GameObject::Create("Leaderboard");
        board = object->AddComponent<LeaderboardController>();
        board->Cache = object->AddComponent<External::LeaderboardPrefCache>();
        db = object->AddComponent<External::LeaderboardCloudDB>();
        board->DB = db;
    }
    void TearDown() override {
        Common::Timestamp::SetClockForTests(std::nullopt);
        ProfileFixture::TearDown();
    }

    // Replaces the whole child. The version matters to uploads, since a write goes through only if
    // it names the version stored at that moment.
    void Store(const std::vector<Entry>& list, int64_t version = 1) {
        backend.children["leaderboard"] = {version, LeaderboardController::ToValue(list)};
    }
    // Frames until `done` holds, at most `frames` of them; the board is parsed on a worker
    // thread, so each frame also gives it a moment.
    static bool StepUntil(const std::function<bool()>& done, int frames = 120) {
        // The condition is tested before each frame, so nothing is stepped if it already holds,
        // and once more at the end to give the result.
        for (int i = 0; i < frames && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Loads the board from the database and waits for the load.
    void Load() {
        // The status is shared because the load goes on over later frames and reports through it
        // after InitLeaderboard has returned.
        auto status = std::make_shared<LeaderboardController::OperationStatus>();
        board->InitLeaderboard(status);
        ASSERT_TRUE(StepUntil([&] { return status->success; }));
    }

    // The backend is a member, so it stays installed through TearDown and goes only with the
    // fixture. The components below belong to their game objects and are not deleted here.
    Testing::FakeBackend backend;
    External::CloudController* cloud = nullptr;
    LeaderboardController* board = nullptr;
    External::LeaderboardCloudDB* db = nullptr;
};

}  // namespace

TEST_F(LeaderboardTest, TodaysBoardTakesARunAboveTheFirstFloorItTiesOrBeatsAndKeepsFive) {
    EXPECT_TRUE(board->IsScoreInTop(1)) << "an empty board takes any run";
    EXPECT_THAT(Rows(board->GetLeaderBoardWithEntry("You", 1)), ElementsAre("1:You:1"));

    // Stored out of order, with yesterday's best and a date that does not read.
    board->score.list = {Entry{3, TODAY, "C", 9},           Entry{1, TODAY, "A", 12}, Entry{1, "2023-11-13", "Old", 40},
                         Entry{2, TODAY, "B", 9},           Entry{5, TODAY, "E", 3},  Entry{4, TODAY, "D", 5},
                         Entry{1, "14.11.2023", "Bad", 50}, Entry{1, "", "Empty", 60}};
    EXPECT_THAT(Rows(board->GetLeaderboard()), ElementsAre("1:A:12", "2:B:9", "3:C:9", "4:D:5", "5:E:3"));
    struct Case {
        int room;
        bool inTop;
        std::vector<std::string> rows;
    };
    // Floor 9 ties with B and C and goes in above both, which pushes E off the end. Floor 3 ties
    // with the last row and takes its place. Floor 2 beats nobody, so it is not in the top, but
    // the view still shows it as a sixth row.
    const Case cases[] = {
        {9, true, {"1:A:12", "2:You:9", "3:B:9", "4:C:9", "5:D:5"}},
        {3, true, {"1:A:12", "2:B:9", "3:C:9", "4:D:5", "5:You:3"}},
        {2, false, {"1:A:12", "2:B:9", "3:C:9", "4:D:5", "5:E:3", "6:You:2"}},
        {13, true, {"1:You:13", "2:A:12", "3:B:9", "4:C:9", "5:D:5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("floor " + std::to_string(c.room));
        EXPECT_EQ(board->IsScoreInTop(c.room), c.inTop);
        EXPECT_EQ(Rows(board->GetLeaderBoardWithEntry("You", c.room)), c.rows);
    }
    EXPECT_EQ(board->score.list.size(), 8u) << "the views leave the board as it is";
    // The text is compared in full, so the order of the fields and the escaping of quotes in a
    // name are fixed too.
    EXPECT_EQ(LeaderboardController::ToJson({Entry{1, TODAY, "A \"B\"", 12}}),
              R"([{"place":1,"date":"2023-11-14","username":"A \"B\"","room":12}])");
}

TEST_F(LeaderboardTest, NamesOnTheBoardAreCutByCodePointsAndLoseControlCharacters) {
    // The limit is 27 code points. The third name has 29 of them, and the 27 kept take 28 bytes
    // because é needs two; a cut by bytes would lose one letter more. Control characters are
    // dropped without a space in their place.
    const struct {
        std::string given, kept;
    } cases[] = {
        {"Brave Harold", "Brave Harold"},
        {std::string(30, 'a'), std::string(27, 'a')},
        {"\xC3\xA9" + std::string(26, 'b') + "\xC3\xA9\xC3\xA9", "\xC3\xA9" + std::string(26, 'b')},  // é is one
        {"Tab\tNew\nLine\x7F", "TabNewLine"},
    };
    for (const auto& c : cases) EXPECT_EQ(LeaderboardController::BoardName(c.given), c.kept) << c.given;
}

TEST_F(LeaderboardTest, TheDatabaseChildReadsAsABoardOrAsNoBoard) {
    // A child that was never written is a valid board with no entries, unlike one of the wrong
    // shape. A single bad entry rejects the whole list. Numbers may come as text if they read as
    // numbers, so "1" passes and "four" does not; 4294967296 is 2^32 and does not fit.
    const struct {
        const char* label;
        const char* json;
        bool hasBoard;
        size_t entries;
    } cases[] = {
        {"never written", "null", true, 0},
        {"empty", "[]", true, 0},
        {"entries, numbers as text too", R"([{"place":"1","date":"2023-11-14","username":"A","room":4}])", true, 1},
        {"no list", R"({"place":1})", false, 0},
        {"an entry without a name", R"([{"place":1,"date":"2023-11-14","room":4}])", false, 0},
        {"a floor that is no number", R"([{"place":1,"date":"2023-11-14","username":"A","room":"four"}])", false, 0},
        {"a place beyond 32 bits", R"([{"place":4294967296,"date":"2023-11-14","username":"A","room":4}])", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Leaderboard read = External::LeaderboardCloudDB::Parse(Engine::Json::Parse(c.json).Value());
        EXPECT_EQ(read.hasLeaderboard, c.hasBoard);
        EXPECT_EQ(read.list.size(), c.entries);
        // A board is stamped with the time it was read, which later decides how long the kept copy
        // is good for; no board has no stamp.
        EXPECT_EQ(read.timestamp, c.hasBoard ? NOW : 0);
    }
}

TEST_F(LeaderboardTest, TheKeptCopyIsTrustedForAnHour) {
    using Core::PersistenceController;
    using Types::Store;
    const std::string list = LeaderboardController::ToJson({Entry{1, TODAY, "A", 4}});
    // Success says that the copy gives an answer, hasBoard what the answer is. A remembered
    // absence is therefore a success without a board, while an old, incomplete or unreadable copy
    // is no answer. The limit includes the full hour: 3600 seconds pass and 3601 do not.
    const struct {
        const char* label;
        int64_t age;
        int flag;          // -1: not written
        const char* kept;  // null: not written
        bool success, hasBoard;
        size_t entries;
    } cases[] = {
        {"fresh board", 0, 1, list.c_str(), true, true, 1},
        {"an hour old", 3600, 1, list.c_str(), true, true, 1},
        {"older", 3601, 1, list.c_str(), false, false, 0},
        {"remembered absence", 100, 0, "[]", true, false, 0},
        {"flag without list", 100, 1, nullptr, false, false, 0},
        {"list that does not read", 100, 1, "[{", false, false, 0},
        {"never written", NOW, -1, nullptr, false, false, 0},
    };
    External::LeaderboardPrefCache* cache = GameObject::Create("Cache")->AddComponent<External::LeaderboardPrefCache>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Rows differ in which keys are written, so leftovers from the row before would fill the
        // gaps. An age equal to NOW marks the row that writes no timestamp.
        Raw().DeleteAll();
        if (c.age != NOW) PersistenceController::SaveInt(Store::LeaderboardTimestamp, NOW - c.age);
        if (c.flag >= 0) PersistenceController::SaveBool(Store::HasLeaderboard, c.flag == 1);
        if (c.kept) PersistenceController::SaveText(Store::Leaderboard, c.kept);
        LeaderboardController::OperationStatus status;
        const Leaderboard read = cache->LoadScore(status);
        EXPECT_EQ(status.success, c.success);
        EXPECT_EQ(read.hasLeaderboard, c.hasBoard);
        EXPECT_EQ(read.list.size(), c.entries);
        if (c.success) {
            EXPECT_EQ(read.timestamp, NOW - c.age);
        }
    }
    Raw().DeleteAll();
    LeaderboardController::OperationStatus saved;
    // The stamp is five seconds old and has to come back unchanged: stamping the copy with the
    // time of saving would make the board look fresher than it is. The name checks that text
    // beyond ASCII survives.
    cache->SaveScore(Leaderboard{{Entry{1, TODAY, "Zoë", 7}}, true, NOW - 5}, saved);
    EXPECT_TRUE(saved.success);
    LeaderboardController::OperationStatus status;
    const Leaderboard read = cache->LoadScore(status);
    EXPECT_TRUE(status.success);
    EXPECT_EQ(read.list, (std::vector<Entry>{Entry{1, TODAY, "Zoë", 7}}));
    EXPECT_EQ(read.timestamp, NOW - 5);
}

TEST_F(LeaderboardTest, ALoadReadsTheDatabaseOnceAndTheCopyForAnHour) {
    Store({Entry{1, TODAY, "A", 4}});
    Load();
    EXPECT_TRUE(board->score.hasLeaderboard);
    EXPECT_THAT(Rows(board->score.list), ElementsAre("1:A:4"));
    // Counts calls of every recorded kind, so the second load may not even ask for the services'
    // health.
    const size_t reads = backend.calls.size();
    Load();
    EXPECT_EQ(backend.calls.size(), reads) << "the copy answered";

    // A failed load is remembered as no board, and the hour after asks nobody.
    Raw().DeleteAll();
    backend.healthy = false;
    auto status = std::make_shared<LeaderboardController::OperationStatus>();
    // Set to true beforehand, so that the end of the failed load can be seen as a change to false.
    status->success = true;
    board->InitLeaderboard(status);
    ASSERT_TRUE(StepUntil([&] { return !status->success; }));
    EXPECT_FALSE(board->score.hasLeaderboard);
    EXPECT_THAT(Rows(board->score.list), ElementsAre("1:A:4")) << "the list is kept";
    // The failure is stamped with the current time as well, which starts the hour in which the
    // absence counts as the answer.
    EXPECT_EQ(board->score.timestamp, NOW);
}

TEST_F(LeaderboardTest, LoadsAndUploadsEndWithinTheirTimeLimitWhenTheServicesNeverAnswer) {
    backend.hold = true;
    Store({Entry{1, TODAY, "A", 4}});
    auto status = std::make_shared<LeaderboardController::OperationStatus>();
    status->success = true;
    board->InitLeaderboard(status);
    // 540 frames are nine seconds and the next 120 bring it to eleven, so the limit has to fall
    // between the two.
    Step(60 * 9);
    EXPECT_TRUE(status->success) << "still waiting";
    Step(60 * 2);
    EXPECT_FALSE(status->success);

    // The load has failed, so a board is put in place by hand; without one the upload would be
    // refused at once and its time limit never reached.
    board->score = Leaderboard{{Entry{1, TODAY, "A", 4}}, true, NOW};
    std::vector<bool> answers;
    board->UploadScoreWithEntry("B", 3, [&](bool ok) { answers.push_back(ok); });
    Step(60 * 11);
    EXPECT_THAT(answers, ElementsAre(false));
}

TEST_F(LeaderboardTest, EachRunCheckAnswersOnceAndOnlyItsOwnWatchdogStopsIt) {
    Store({Entry{1, TODAY, "A", 4}});
    backend.hold = true;  // the database reads hang until released
    std::vector<std::string> answers;
    board->ProcessScore(5, NOW, [&](bool ok) { answers.push_back(std::string("first ") + (ok ? "true" : "false")); });
    Step(60);  // one second
    board->ProcessScore(5, NOW, [&](bool ok) { answers.push_back(std::string("second ") + (ok ? "true" : "false")); });
    // 121 frames after the first check began its two seconds are over, while the second check,
    // begun 60 frames later, has about one left.
    Step(61);  // the first one's two seconds are up
    EXPECT_THAT(answers, ElementsAre("first false"));
    // Health, then the reads, answered inside the second one's time.
    backend.hold = false;
    // Fifty frames end before the second check's own limit, so a true answer has to come from the
    // reads and not from a watchdog.
    EXPECT_TRUE(StepUntil([&] { return answers.size() == 2; }, 50));
    EXPECT_THAT(answers, ElementsAre("first false", "second true"));
    // Goes well past the second check's limit, where a watchdog left running would add another
    // answer.
    Step(60 * 3);
    EXPECT_THAT(answers, ElementsAre("first false", "second true")) << "each answers once";
    EXPECT_TRUE(board->score.hasLeaderboard);
}

TEST_F(LeaderboardTest, ARunCheckWithoutABoardAnswersFalse) {
    backend.healthy = false;
    std::vector<bool> answers;
    board->ProcessScore(5, NOW, [&](bool ok) { answers.push_back(ok); });
    // Three seconds are longer than the two a check may take, so its answer must have come by now.
    Step(60 * 3);
    EXPECT_THAT(answers, ElementsAre(false));
}

TEST_F(LeaderboardTest, AnUploadKeepsWhatAnotherDeviceUploadedSinceTheRead) {
    Store({Entry{1, TODAY, "A", 9}, Entry{2, TODAY, "B", 4}, Entry{1, "2023-11-13", "Old", 40}});
    Load();
    // Between this device's read and its write the other device uploads its floor 6.
    backend.beforePut = [this] {
        Store({Entry{1, TODAY, "A", 9}, Entry{2, TODAY, "Other", 6}, Entry{3, TODAY, "B", 4}}, 2);
    };
    std::vector<bool> answers;
    board->UploadScoreWithEntry("Mine", 5, [&](bool ok) { answers.push_back(ok); });
    StepUntil([&] { return !answers.empty(); });
    EXPECT_THAT(answers, ElementsAre(true));
    // The run is placed in the list as read again: floor 5 goes between Other's 6 and B's 4, and B
    // moves to place 4. Merging into the first read would have lost Other. Yesterday's entry is
    // gone because the other device's list no longer had it.
    EXPECT_THAT(Rows(Stored(backend)), ElementsAre("1:A:9", "2:Other:6", "3:Mine:5", "4:B:4"));
    EXPECT_THAT(Rows(board->score.list), ElementsAre("1:A:9", "2:Other:6", "3:Mine:5", "4:B:4"));
    // The other device left version 2 and the accepted write adds one.
    EXPECT_EQ(backend.children["leaderboard"].version, 3);
    // Signed in under the run's name, read, refused as stale, read again, written.
    EXPECT_THAT(backend.calls, ::testing::IsSupersetOf({"signin Mine", "put leaderboard v1", "put leaderboard v2"}));

    // The copy in the profile is the board as stored.
    LeaderboardController::OperationStatus status;
    EXPECT_EQ(Rows(board->Cache->LoadScore(status).list), Rows(board->score.list));
}

TEST_F(LeaderboardTest, NoUploadIsSentWithoutALoadedBoardOrWhenRefused) {
    std::vector<bool> answers;
    board->UploadScoreWithEntry("Mine", 5, [&](bool ok) { answers.push_back(ok); });
    // The caller can rely on the answer coming later even when the refusal is known at once, so
    // its own code after the call runs first.
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    Step(3);
    EXPECT_THAT(answers, ElementsAre(false));
    // At most a health check may have gone out; a sign-in, a read or a write would each add a
    // call.
    EXPECT_TRUE(backend.calls.empty() || backend.calls == std::vector<std::string>{"health"});

    Store({Entry{1, TODAY, "A", 9}});
    Load();
    backend.signInWorks = false;
    board->UploadScoreWithEntry("Mine", 5, [&](bool ok) { answers.push_back(ok); });
    // The answer of the first upload is still in the list, so the second one makes two.
    StepUntil([&] { return answers.size() == 2; });
    EXPECT_THAT(answers, ElementsAre(false, false));
    // The refused sign-in stops the upload before the write, and the run is not added to the board
    // in memory either, so the two still agree.
    EXPECT_THAT(Rows(Stored(backend)), ElementsAre("1:A:9")) << "nothing written";
    EXPECT_THAT(Rows(board->score.list), ElementsAre("1:A:9")) << "the board in memory stays";
}
