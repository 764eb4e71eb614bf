/*
 * Checks the SVG reader's limits from both sides: a document exactly at a limit parses without an
 * error, and one a step past it fails with a message about that limit. Small builders make the
 * text, and ParseError runs it through a new SVGAsset. The sizes come from SVGAsset's constants,
 * but some expected messages spell out the number, so changing a limit means changing those too.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/vector/SVGRenderer/SVGAsset.h"
#include "tests/game/vector/VectorTestSupport.h"

namespace {

using namespace PlimbeStudios::SVGRenderer;
using VectorTest::LogRecorder;

std::string NestedGroups(int depth, const std::string& inner) {
    std::string text = "<svg>";
    for (int i = 0; i < depth; ++i) text += "<g>";
    text += inner;
    for (int i = 0; i < depth; ++i) text += "</g>";
    return text + "</svg>";
}

// Parses text and returns the single error it logged, or "" when it parsed cleanly.
std::string ParseError(const std::string& text) {
    LogRecorder log;
    SVGAsset asset(text);
    bool parsed = asset.ParseSVG();
    auto errors = log.Errors();
    // Not for texts with duplicated selectors, which log an error and still parse.
    EXPECT_EQ(parsed, errors.empty());
    EXPECT_LE(errors.size(), 1u);
    return errors.empty() ? "" : errors.front();
}

TEST(SVGAssetLimits, GroupsNestUpToTheDepthLimit) {
    const std::string circle = R"(<circle cx="1" cy="1" r="1"/>)";
    // The circle inside the last allowed group still reads, so the depth counts groups and not the
    // shape in them.
    EXPECT_EQ(ParseError(NestedGroups(SVGAsset::MAX_DEPTH, circle)), "");
    EXPECT_NE(ParseError(NestedGroups(SVGAsset::MAX_DEPTH + 1, circle)).find("nested deeper than 32"),
              std::string::npos);
}

TEST(SVGAssetLimits, VeryDeepDocumentStopsWithoutExhaustingTheStack) {
    EXPECT_NE(ParseError(NestedGroups(30000, "")).find("nested deeper"), std::string::npos);
}

TEST(SVGAssetLimits, NodeCountIsBounded) {
    auto siblings = [](int count) {
        std::string text = "<svg>";
        for (int i = 0; i < count; ++i) text += "<g/>";
        return text + "</svg>";
    };
    // An empty group counts once, though at top level the tree also wraps it in another.
    EXPECT_EQ(ParseError(siblings(SVGAsset::MAX_NODES)), "");
    EXPECT_NE(ParseError(siblings(SVGAsset::MAX_NODES + 1)).find("more than 10000 nodes"), std::string::npos);
}

TEST(SVGAssetLimits, ContentLengthIsBounded) {
    std::string text = "<svg>";
    // Six characters are left for the closing tag.
    text += std::string(SVGAsset::MAX_CONTENT_LENGTH - text.size() - 6, ' ');
    text += "</svg>";
    ASSERT_EQ(text.size(), SVGAsset::MAX_CONTENT_LENGTH);
    EXPECT_EQ(ParseError(text), "");
    EXPECT_NE(ParseError(text + " ").find("bytes, more than"), std::string::npos);
}

TEST(SVGAssetLimits, PathDataLengthIsBounded) {
    auto pathOf = [](std::size_t length) {
        // Starts at 4 characters and grows by 4 with each point: 32768 is filled exactly and 32769
        // ends in one blank, so length alone causes the refusal.
        std::string d = "M0 0";
        while (d.size() + 4 <= length) d += " 1 1";
        d += std::string(length - d.size(), ' ');
        return "<svg><path d=\"" + d + "\"/></svg>";
    };
    EXPECT_EQ(ParseError(pathOf(SVGAsset::MAX_PATH_DATA_LENGTH)), "");
    EXPECT_NE(ParseError(pathOf(SVGAsset::MAX_PATH_DATA_LENGTH + 1)).find("path data of 32769 characters"),
              std::string::npos);
}

TEST(SVGAssetLimits, StyleSheetAndRuleLengthsAreBounded) {
    auto styleOf = [](const std::string& sheet) { return "<svg><style>" + sheet + "</style></svg>"; };
    // One rule as long as allowed reads; one character more is refused.
    std::string longRule = ".a{fill:red;" + std::string(SVGAsset::MAX_STYLE_RULE_LENGTH - 13, ' ') + "}";
    ASSERT_EQ(longRule.size(), SVGAsset::MAX_STYLE_RULE_LENGTH);
    EXPECT_EQ(ParseError(styleOf(longRule)), "");
    // The blank before the selector counts towards the rule's length.
    EXPECT_NE(ParseError(styleOf(" " + longRule)).find("style rule"), std::string::npos);

    // Each rule is 12 characters, so the sheet stops at most 11 short of the limit and 12 more
    // blanks must pass it.
    std::string manyRules;
    while (manyRules.size() + 12 <= SVGAsset::MAX_STYLE_SHEET_LENGTH) manyRules += ".a{fill:red}";
    EXPECT_EQ(ParseError(styleOf(manyRules)), "");
    EXPECT_NE(ParseError(styleOf(manyRules + std::string(12, ' '))).find("style sheet is longer"), std::string::npos);
}

}  // namespace
