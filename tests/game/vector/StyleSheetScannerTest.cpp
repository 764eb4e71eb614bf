#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "game/vector/SVGRenderer/StyleSheetScanner.h"

namespace {

using namespace PlimbeStudios::SVGRenderer;

// The scanner must find exactly the matches of the patterns it stands in for, groups included;
// std::regex is safe here because the inputs are short. The pieces are chosen to make the patterns
// backtrack: lists that end in a blank and another name, commas without a selector after them,
// empty blocks, blocks holding "{", values that are only blanks.
TEST(StyleSheetScanner, MatchesTheRuleAndDeclarationPatterns) {
    const std::regex rulePattern(R"(([.#]?[a-zA-Z0-9_-]+(?:\s*,\s*[.#]?[a-zA-Z0-9_-]+)*)\s*\{([^}]+)\})");
    const std::regex declarationPattern(R"(([a-zA-Z-]+)\s*:\s*([^;]+))");
    const std::vector<std::string> pieces = {".", "#", "a", "B",    "7", "_", "-",  ",",  " ",  "\t",  "\n", "{",
                                             "}", ":", ";", "fill", "x", "é", ".a", ", ", "{}", ": ;", " \f"};
    std::mt19937 random(5150);
    std::vector<StyleSheetScanner::Rule> rules;
    std::vector<StyleSheetScanner::Declaration> declarations;
    for (int iteration = 0; iteration < 4000; ++iteration) {
        std::string text;
        for (unsigned count = random() % 24; count > 0; --count) text += pieces[random() % pieces.size()];

        std::vector<std::string> expected;
        for (std::sregex_iterator it(text.begin(), text.end(), rulePattern), end; it != end; ++it) {
            expected.push_back((*it)[1].str() + "|" + (*it)[2].str());
        }
        StyleSheetScanner::Rules(text, rules);
        std::vector<std::string> actual;
        for (const auto& rule : rules) actual.push_back(std::string(rule.selectors) + "|" + std::string(rule.block));
        ASSERT_EQ(actual, expected) << "sheet: \"" << text << "\"";

        expected.clear();
        for (std::sregex_iterator it(text.begin(), text.end(), declarationPattern), end; it != end; ++it) {
            expected.push_back((*it)[1].str() + "|" + (*it)[2].str());
        }
        StyleSheetScanner::Declarations(text, declarations);
        actual.clear();
        for (const auto& d : declarations) actual.push_back(std::string(d.name) + "|" + std::string(d.value));
        ASSERT_EQ(actual, expected) << "block: \"" << text << "\"";
    }
}

}  // namespace
