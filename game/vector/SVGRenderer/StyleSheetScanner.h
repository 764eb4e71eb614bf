// Splits a picture's style sheet into rules, and a rule's block into declarations.
//
// The tokens are those of two patterns, matched left to right as a regular-expression search does:
// rules "([.#]?[a-zA-Z0-9_-]+(?:\s*,\s*[.#]?[a-zA-Z0-9_-]+)*)\s*\{([^}]+)\}" (selector list and
// block) and declarations "([a-zA-Z-]+)\s*:\s*([^;]+)" (name and value). The scanner is written by
// hand, in one pass, because a backtracking search tries a selector list that ends in anything but
// "{" again from each of its characters: a sheet of long lists of descendant selectors took a
// quarter of a second to read, and a picture may hold dozens of sheets.
#pragma once

#include <string_view>
#include <vector>

namespace PlimbeStudios::SVGRenderer {

class StyleSheetScanner {
public:
    struct Rule {
        std::string_view selectors;
        std::string_view block;
    };
    struct Declaration {
        std::string_view name;
        std::string_view value;
    };

    // Views into sheet, in order.
    static void Rules(std::string_view sheet, std::vector<Rule>& rules);
    // Views into block, in order; name and value are not trimmed (a value may be a lone blank).
    static void Declarations(std::string_view block, std::vector<Declaration>& declarations);
};

}  // namespace PlimbeStudios::SVGRenderer
