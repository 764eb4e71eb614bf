// The leaderboard's fixed-width text table, as the leaderboard displays show it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/online/External/LeaderboardController.h"
#include "game/online/External/TextRenderer.h"

using External::LeaderboardController;
using External::TextRenderer;

namespace {

using Board = LeaderboardController::Leaderboard;

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Skips UTF-8 continuation bytes (10xxxxxx), so "Zoë" is four bytes but counts as 3.
size_t CodePoints(const std::string& text) {
    size_t count = 0;
    for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// As wide as a full row: 5 + 10 + 27 for the cells plus 10 for bars and spaces. Braces instead of
// parentheses would make a two-character string.
const std::string RULE(52, '-');

}  // namespace

TEST(LeaderboardTextTest, AnEmptyBoardIsTheTwoHeaderLinesAndFiveEmptyRows) {
    std::string expected =
        "         TODAY'S TOP EMPLOYEES                              \n"
        "| PLACE | FLOOR      | NAME                        |\n";
    // A place without an entry is a bare line, with no bars or padding, but its rule is still
    // drawn.
    for (int row = 0; row < 5; ++row) expected += "\n" + RULE + "\n";
    EXPECT_EQ(TextRenderer::Render(Board{}), expected);
}

TEST(LeaderboardTextTest, EachCellIsCutOrPaddedToItsColumn) {
    struct Case {
        LeaderboardController::Entry entry;
        const char* row;
    };
    // The 28-character name loses its last letter, and 2147483647 exactly fills the ten-wide floor
    // column. In the last case é is the 27th character but takes bytes 27 and 28, so cutting by
    // bytes would split it.
    const Case cases[] = {
        {{1, "2026-01-02", "Brave Harold", 12}, "| 1     | 12         | Brave Harold                |"},
        {{123456, "", "Mysterious Philosopher Extra", 2147483647},
         "| 12345 | 2147483647 | Mysterious Philosopher Extr |"},
        {{-3, "", "", 0}, "| -3    | 0          |                             |"},
        // Widths count characters, and a name is never cut inside one.
        {{2, "", "Zoë Ünver", 5}, "| 2     | 5          | Zoë Ünver                   |"},
        {{4, "", "abcdefghijklmnopqrstuvwxyzéxyz", 9}, "| 4     | 9          | abcdefghijklmnopqrstuvwxyzé |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Board board;
        board.list = {c.entry};
        const std::vector<std::string> lines = LinesOf(TextRenderer::Render(board));
        // Stops here on a short table, since the checks below index into it.
        ASSERT_EQ(lines.size(), 2u + 5 * 2);
        EXPECT_EQ(lines[2], c.row);
        EXPECT_EQ(CodePoints(lines[2]), 52u);
        EXPECT_EQ(lines[3], RULE);
        EXPECT_EQ(lines[4], "") << "the next place is empty";
    }
}

TEST(LeaderboardTextTest, TheFirstFiveEntriesShowAsStoredWhateverTheirPlaceOrDate) {
    Board board;
    // Neither places nor dates are in order, so any sorting or filtering would change the names
    // read back; F, the sixth, must drop out.
    board.list = {{3, "2020-01-01", "C", 4}, {1, "2026-05-05", "A", 9}, {2, "2026-05-05", "B", 7},
                  {5, "2026-05-05", "E", 1}, {4, "2026-05-04", "D", 2}, {6, "2026-05-05", "F", 1}};
    const std::vector<std::string> lines = LinesOf(TextRenderer::Render(board));
    ASSERT_EQ(lines.size(), 12u);
    std::vector<std::string> names;
    for (size_t row = 0; row < 5; ++row) {
        EXPECT_EQ(lines[3 + 2 * row], RULE);
        // The name cell starts at offset 23: 2 + 5 + 3 + 10 + 3.
        names.push_back(lines[2 + 2 * row].substr(23, 1));
    }
    EXPECT_THAT(names, ::testing::ElementsAre("C", "A", "B", "E", "D"));
}
