/*
 * Cuts an SVG path's text in two steps: first into command letters with the text that follows
 * each, then that text into numerals. Both steps clear the caller's vector and fill it with views,
 * so the scanned text must outlive the results. Both are plain loops without recursion, and text
 * that fits neither pattern is passed over, not reported.
 */
#include "game/vector/SVGRenderer/PathDataScanner.h"

namespace PlimbeStudios::SVGRenderer {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

// Length of the numeral starting exactly at start, 0 when none starts there.
std::size_t NumeralLength(std::string_view text, std::size_t start) {
    // text[start] is read unchecked, so start must lie inside the text; Numerals calls this only
    // below the end.
    std::size_t body = start;
    if (text[body] == '-') ++body;
    std::size_t integerEnd = SkipDigits(text, body);
    std::size_t end;
    // A point counts only with a digit after it, so "1.5.5" gives "1.5" and then ".5".
    if (integerEnd + 1 < text.size() && text[integerEnd] == '.' && IsDigit(text[integerEnd + 1])) {
        end = SkipDigits(text, integerEnd + 1);
    } else if (integerEnd > body) {
        // "12." and "12.x": the point is not part of the numeral.
        end = integerEnd;
    } else {
        return 0;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        // "1e" and "1e+" are the numeral "1" followed by stray characters.
        if (exponent < text.size() && IsDigit(text[exponent])) end = SkipDigits(text, exponent);
    }
    return end - start;
}

}  // namespace

bool PathDataScanner::IsCommandLetter(char c) {
    switch (c) {
        case 'M':
        case 'L':
        case 'H':
        case 'V':
        case 'C':
        case 'S':
        case 'Z':
        case 'm':
        case 'l':
        case 'h':
        case 'v':
        case 'c':
        case 's':
        case 'z':
            return true;
        default:
            return false;
    }
}

void PathDataScanner::Commands(std::string_view d, std::vector<Command>& commands) {
    commands.clear();
    std::size_t i = 0;
    while (i < d.size() && !IsCommandLetter(d[i])) ++i;
    while (i < d.size()) {
        std::size_t start = i + 1;
        std::size_t end = start;
        while (end < d.size() && !IsCommandLetter(d[end])) ++end;
        // "M10 20L5" gives M with "10 20" and L with "5"; a Z at the end gets an empty view.
        commands.push_back({d[i], d.substr(start, end - start)});
        i = end;
    }
}

void PathDataScanner::Numerals(std::string_view arguments, std::vector<std::string_view>& numerals) {
    numerals.clear();
    std::size_t i = 0;
    while (i < arguments.size()) {
        std::size_t length = NumeralLength(arguments, i);
        if (length == 0) {
            // Stepping a single character keeps the next start reachable: in "--5" the first sign
            // is passed over and "-5" is read.
            ++i;
        } else {
            numerals.push_back(arguments.substr(i, length));
            i += length;
        }
    }
}

}  // namespace PlimbeStudios::SVGRenderer
