/*
 * Renders a leaderboard as text by fitting each value to its column and joining the cells with
 * bars.
 */
#include "game/online/External/TextRenderer.h"

#include <cstddef>

#include "engine/core/Utf8.h"

namespace External {
namespace {

constexpr size_t ROWS = 5;
constexpr size_t PLACE_WIDTH = 5, FLOOR_WIDTH = 10, NAME_WIDTH = 27;

// `text` cut to `width` code points, then padded with blanks to that many.
std::string Fit(std::string_view text, size_t width) {
    // The width counts code points while end counts bytes: "José" takes 5 bytes but 4 points, so a
    // 27-wide cell gets 23 blanks. Since points never passes width, the subtraction below cannot
    // wrap.
    size_t points = 0, end = 0;
    while (end < text.size() && points < width) {
        Engine::Utf8::Next(text, end);
        ++points;
    }
    std::string cell(text.substr(0, end));
    cell.append(width - points, ' ');
    return cell;
}

}  // namespace

std::string TextRenderer::Render(const LeaderboardController::Leaderboard& leaderboard) {
    std::string text(HEADER);
    text += SUBHEADER;
    for (size_t row = 0; row < ROWS; ++row) {
        // A short list still yields all five rows, which keeps the table's line count constant.
        if (row < leaderboard.list.size()) {
            const LeaderboardController::Entry& entry = leaderboard.list[row];
            text += "| " + Fit(std::to_string(entry.place), PLACE_WIDTH) + " | " +
                    Fit(std::to_string(entry.room), FLOOR_WIDTH) + " | " + Fit(entry.username, NAME_WIDTH) + " |\n";
        } else {
            text += "\n";
        }
        text += DELIMITER;
    }
    return text;
}

}  // namespace External
