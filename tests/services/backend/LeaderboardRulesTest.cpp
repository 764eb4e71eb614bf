// The board child's rules as the services judge a write: exactly the stored day's board with one
// entry of the writer inserted as the game inserts it, or refused with its status.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/backend/Leaderboard.h"

namespace {

using Services::BoardEntry;

// Passed to JudgeBoardWrite as the current time, so no verdict in this suite depends on the clock
// of the machine. Noon is twelve hours from either midnight, far outside the tolerance that
// NearMidnightTheOtherDayIsTakenToo measures.
constexpr std::int64_t NOON = 1798459200;  // 2026-12-28 12:00 UTC
const std::string TODAY = "2026-12-28";
const std::string YESTERDAY = "2026-12-27";

std::string Board(const std::vector<BoardEntry>& entries) { return Services::BoardText(entries); }

// The five of the game's own example: floors 12, 9, 9, 5, 3.
std::vector<BoardEntry> Five() {
    return {
        {1, TODAY, "Ann", 12}, {2, TODAY, "Bob", 9}, {3, TODAY, "Cid", 9}, {4, TODAY, "Dee", 5}, {5, TODAY, "Eve", 3}};
}

TEST(LeaderboardRules, InsertionFollowsTheGamesRules) {
    // A run of 9 goes above the first 9, the rest move down and the 3 drops off.
    EXPECT_EQ(Services::InsertEntry(Five(), "Me", 9, TODAY), (std::vector<BoardEntry>{{1, TODAY, "Ann", 12},
                                                                                      {2, TODAY, "Me", 9},
                                                                                      {3, TODAY, "Bob", 9},
                                                                                      {4, TODAY, "Cid", 9},
                                                                                      {5, TODAY, "Dee", 5}}));
    // Equal to the fifth: takes place 5.
    EXPECT_EQ(Services::InsertEntry(Five(), "Me", 3, TODAY).back(), (BoardEntry{5, TODAY, "Me", 3}));
    // Below all five: a sixth entry, not cut.
    EXPECT_EQ(Services::InsertEntry(Five(), "Me", 2, TODAY).size(), 6u);
    // On an empty board there is nothing to compare with, so even floor 1 takes place 1.
    EXPECT_EQ(Services::InsertEntry({}, "Me", 1, TODAY), (std::vector<BoardEntry>{{1, TODAY, "Me", 1}}));
}

// Table test with "Me" as the writer throughout. The proposals are built with InsertEntry itself,
// so a mistake there would hide here; the test above pins that function against boards written out
// by hand.
TEST(LeaderboardRules, JudgesEachWrite) {
    std::vector<BoardEntry> withOld = Five();
    // With floor 40 this entry would lead the board if it still counted. The accepted proposal
    // holds only today's rows, so the case passes only when yesterday's entry is dropped before
    // the comparison.
    withOld.push_back({1, YESTERDAY, "Old", 40});
    struct Case {
        const char* what;
        // The child's text as the store holds it, where "null" stands for a child that has no
        // value yet.
        std::string stored;
        std::string proposed;
        int status;
    };
    // Takes the board by value because InsertEntry is handed it with std::move; each call
    // therefore works on its own copy and cannot disturb another case.
    const auto insert = [](std::vector<BoardEntry> board, const std::string& name, int room) {
        return Board(Services::InsertEntry(std::move(board), name, room, TODAY));
    };
    // The three spoiled boards start from the accepted result Ann 12, Me 9, Bob 9, Cid 9, Dee 5
    // and differ from it in one respect each. A refusal can then only come from that difference.
    std::vector<BoardEntry> changed = Services::InsertEntry(Five(), "Me", 9, TODAY);
    changed[0].room = 13;
    std::vector<BoardEntry> removed = Services::InsertEntry(Five(), "Me", 9, TODAY);
    // Index 2 is Bob, pushed to place 3 by the insertion. The remaining places read 1, 2, 4, 5.
    removed.erase(removed.begin() + 2);
    std::vector<BoardEntry> renamed = Services::InsertEntry(Five(), "Me", 9, TODAY);
    // Ann's row now carries the writer's own name, so a check that looked only at rows of other
    // names would miss that Ann is gone.
    renamed[0].username = "Me";
    const Case cases[] = {
        {"first entry of the day", "null", insert({}, "Me", 4), 200},
        {"into a full board", Board(Five()), insert(Five(), "Me", 9), 200},
        {"yesterday's entries dropped", Board(withOld), insert(Five(), "Me", 9), 200},
        {"a malformed child reads as empty", "{\"x\":1}", insert({}, "Me", 4), 200},
        {"another player's entry changed", Board(Five()), Board(changed), 422},
        {"another player's entry removed", Board(Five()), Board(removed), 422},
        {"another player's entry renamed", Board(Five()), Board(renamed), 422},
        {"nothing inserted", insert({}, "Ann", 12), insert({}, "Ann", 12), 422},
        {"two entries inserted", "null", insert(Services::InsertEntry({}, "Me", 4, TODAY), "Me", 3), 422},
        {"a run outside the top five", Board(Five()), insert(Five(), "Me", 2), 422},
        {"someone else's name", Board(Five()), insert(Five(), "Bob", 9), 403},
        {"a control character in the name", "null", insert({}, "Me\x07", 4), 422},
        {"a name of 28 characters", "null", insert({}, std::string(28, 'x'), 4), 422},
        {"a day that is not today", "null", Board({{1, "2026-12-20", "Me", 4}}), 422},
        {"floor 0", "null", insert({}, "Me", 0), 422},
        {"not a list", "null", "{\"place\":1}", 422},
        {"a member missing", "null", "[{\"place\":1,\"date\":\"2026-12-28\",\"username\":\"Me\"}]", 422},
        {"an extra member", "null", "[{\"place\":1,\"date\":\"2026-12-28\",\"username\":\"Me\",\"room\":4,\"x\":0}]",
         422},
        {"a place that is text", "null", "[{\"place\":\"1\",\"date\":\"2026-12-28\",\"username\":\"Me\",\"room\":4}]",
         422},
    };
    for (const Case& c : cases) {
        // This parse throws on broken text, so each proposal has to be valid JSON; even "not a
        // list" is a well-formed object. The stored text is passed on unparsed, because reading a
        // malformed child is part of what is tested.
        const auto proposed = nlohmann::ordered_json::parse(c.proposed);
        const Services::BoardVerdict verdict = Services::JudgeBoardWrite(c.stored, proposed, "Me", NOON);
        EXPECT_EQ(verdict.status, c.status) << c.what << ": " << verdict.message;
        if (c.status == 200) {
            // On acceptance the text to store must equal the proposal byte for byte, which works
            // because the accepted proposals were written by BoardText in the first place.
            EXPECT_EQ(verdict.json, c.proposed) << c.what;
        }
    }
}

TEST(LeaderboardRules, NameLongerThanTwentySevenCodePointsCountsCodePointsNotBytes) {
    // 27 two-byte characters are 54 bytes and still one name.
    std::string name;
    // These two bytes are one code point in UTF-8. Together with the refused 28 letters in the
    // table above, this fixes the limit at exactly 27 code points.
    for (int i = 0; i < 27; ++i) name += "\xC3\xA9";
    const auto proposed = nlohmann::ordered_json::parse(Board({{1, TODAY, name, 4}}));
    EXPECT_EQ(Services::JudgeBoardWrite("null", proposed, name, NOON).status, 200);
}

TEST(LeaderboardRules, NearMidnightTheOtherDayIsTakenToo) {
    const std::int64_t justAfterMidnight = NOON + 12 * 3600 + 60;  // 2026-12-29 00:01
    const auto lateDevice = nlohmann::ordered_json::parse(Board({{1, TODAY, "Me", 4}}));
    EXPECT_EQ(Services::JudgeBoardWrite("null", lateDevice, "Me", justAfterMidnight).status, 200);
    // An hour later it is 01:01, and the same board is refused. The two checks place the end of
    // the tolerance between one and 61 minutes after midnight without fixing it exactly.
    EXPECT_EQ(Services::JudgeBoardWrite("null", lateDevice, "Me", justAfterMidnight + 3600).status, 422);
}

}  // namespace

namespace {

TEST(LeaderboardRules, MembersInAnyOrderAreStoredInTheBoardsOwnOrder) {
    // An ordered_json keeps members as they came, here with username first. The expected text
    // starts with place, so it can only match if the verdict's text is rebuilt from the entries
    // and not dumped from the proposal.
    const auto proposed =
        nlohmann::ordered_json::parse("[{\"username\":\"Me\",\"room\":4,\"date\":\"2026-12-28\",\"place\":1}]");
    const Services::BoardVerdict verdict = Services::JudgeBoardWrite("null", proposed, "Me", NOON);
    EXPECT_EQ(verdict.status, 200) << verdict.message;
    EXPECT_EQ(verdict.json, "[{\"place\":1,\"date\":\"2026-12-28\",\"username\":\"Me\",\"room\":4}]");
}

}  // namespace
