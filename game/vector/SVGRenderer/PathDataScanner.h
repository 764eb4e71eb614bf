// Splits path data into command letters with their argument text, and argument text into numerals.
//
// The tokens are those of two patterns, matched left to right as a regular-expression search does:
// commands are "([MLHVCSZ])([^MLHVCSZ]*)" ignoring case, numerals "-?\d*\.?\d+(?:[eE][-+]?\d+)?".
// The scanner is hand-written because the standard library's regular expressions recurse once per
// matched character: a long run of arguments, common in exported artwork, overflows the stack, and
// thousands of matches per picture are slow. Letters that are not commands (A, Q, T, ...) stay in
// the argument text of the command before them.
#pragma once

#include <string_view>
#include <vector>

namespace PlimbeStudios::SVGRenderer {

class PathDataScanner {
public:
    struct Command {
        char letter = 0;
        std::string_view arguments;
    };

    static bool IsCommandLetter(char c);

    // Views into d, in order; text before the first command letter belongs to no command.
    static void Commands(std::string_view d, std::vector<Command>& commands);

    // Views into arguments, in order; separators and stray characters between numerals are skipped.
    static void Numerals(std::string_view arguments, std::vector<std::string_view>& numerals);
};

}  // namespace PlimbeStudios::SVGRenderer
