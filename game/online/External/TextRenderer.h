// The leaderboard as a fixed-width text table, for the displays that show the day's top five.
//
// Two header lines, then five rows of 52 characters, each followed by a rule: an entry's place,
// floor and name between bars, each cut or padded with blanks to its column (5, 10 and 27
// characters, counted as code points so that a name is never cut inside a character), or an empty
// line past the end of the list. The list is shown as stored: no sort, no date filter.
#pragma once

#include <string>
#include <string_view>

#include "game/online/External/LeaderboardController.h"

namespace External {

class TextRenderer {
public:
    TextRenderer() = delete;

    static constexpr std::string_view HEADER = "         TODAY'S TOP EMPLOYEES                              \n";
    static constexpr std::string_view SUBHEADER = "| PLACE | FLOOR      | NAME                        |\n";
    static constexpr std::string_view DELIMITER = "----------------------------------------------------\n";

    // No side effect.
    static std::string Render(const LeaderboardController::Leaderboard& leaderboard);
};

}  // namespace External
