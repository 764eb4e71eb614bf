/*
 * Trims, lower-cases and quotes text by plain character comparisons, so the results do not depend
 * on the locale.
 */
#include "game/vector/SVGRenderer/SVGText.h"

namespace PlimbeStudios::SVGRenderer {

namespace {

constexpr std::size_t QUOTE_LENGTH = 40;

}  // namespace

bool SVGText::IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Returns a view into the caller's characters, not a copy, so it is valid only as long as they
// are; text of blanks alone gives an empty view.
std::string_view SVGText::Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string SVGText::ToLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::string SVGText::Quote(std::string_view text) {
    // A hostile attribute can be megabytes long; the log only needs enough to find it.
    if (text.size() <= QUOTE_LENGTH) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, QUOTE_LENGTH)) + "...\"";
}

}  // namespace PlimbeStudios::SVGRenderer
