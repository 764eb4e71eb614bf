/*
 * Pins down what SVGAsset::ParseSVG makes of small documents: the node tree, the paint, the size,
 * the style selectors and the errors. The first half is tables, where a case struct feeds one
 * parameterised test. Later tests read styleSelectors and SelectorDictionary directly, and the
 * last two parse one asset twice after replacing svgContent. Several expectations record lenient
 * reading, such as skipped polygon corners, so a stricter reader would fail here.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/vector/SVGRenderer/SVGAsset.h"
#include "tests/game/vector/VectorTestSupport.h"

namespace {

using namespace PlimbeStudios::SVGRenderer;
using VectorTest::DescribeMetadata;
using VectorTest::DescribeTree;
using VectorTest::FirstPath;
using VectorTest::LogRecorder;

// The tree uses DescribeTree's notation: g[...] is a group with its children, p(...) a path with
// its commands, and top-level nodes are parted by blanks. A circle at 1,2 with radius 3 is
// p(Circle[1 2 3]).
struct TreeCase {
    // Becomes the end of the test's name, so it has to be unique in its table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* svg;
    const char* tree;
};

// GoogleTest finds this overload by argument type and prints the document when a case fails,
// instead of the struct's raw bytes.
void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.svg; }

class SVGAssetTreeTest : public testing::TestWithParam<TreeCase> {};

TEST_P(SVGAssetTreeTest, BuildsTheExpectedTree) {
    LogRecorder log;
    SVGAsset asset(GetParam().svg);
    ASSERT_TRUE(asset.ParseSVG());
    EXPECT_EQ(DescribeTree(asset), GetParam().tree);
    // Checked apart from the return value, because a parse can log an error and still succeed, as
    // a duplicated selector does.
    EXPECT_TRUE(log.Errors().empty());
}

// A child of the root gets a wrapper group even when nothing in it is kept: loose text followed by
// a comment gives g[] g[], while whitespace between elements gives none. Deeper down there is no
// wrapper, so an unknown element or a path without data leaves no trace inside its group.
INSTANTIATE_TEST_SUITE_P(
    Trees, SVGAssetTreeTest,
    testing::Values(
        TreeCase{"EmptyRoot", "<svg/>", ""},
        TreeCase{"TopLevelShapeGetsAWrapper", R"(<svg><circle cx="1" cy="2" r="3"/></svg>)", "g[p(Circle[1 2 3])]"},
        TreeCase{"WhitespaceIsNoNode", "<svg>\n  <rect width=\"1\" height=\"1\"/>\n  <path d=\"M0 0 L1 1\"/>\n</svg>",
                 "g[p(Rect[0 0 1 1 0 0])] g[p(M(0,0) L(1,1))]"},
        TreeCase{"UnknownTopLevelElementsGiveEmptyWrappers",
                 R"(<svg><text>hi</text><line x2="5"/><polyline points="0,0 1,1"/></svg>)", "g[] g[] g[]"},
        TreeCase{"TextAndCommentsAtTopLevelGiveEmptyWrappers", "<svg>loose text<!-- note --></svg>", "g[] g[]"},
        TreeCase{"StyleAndDefsGiveEmptyWrappers",
                 R"(<svg><defs><style>.a{fill:red}</style><path d="M0 0 L1 1"/></defs>)"
                 R"(<style>.b{fill:red}</style></svg>)",
                 "g[] g[]"},
        TreeCase{"NestedGroupsKeepTheirMetadata",
                 R"(<svg><g id="outer" class="c"><g fill="#f00" fill-rule="evenodd">)"
                 R"(<path d="M0 0 L1 1"/></g></g></svg>)",
                 "g[g#outer.c[g evenodd fill=#ff0000ff[p(M(0,0) L(1,1))]]]"},
        TreeCase{"NestedUnknownElementsAreSkippedWithTheirContent",
                 R"(<svg><g><text><path d="M0 0 L9 9"/></text><path d="M0 0 L1 1"/></g></svg>)",
                 "g[g[p(M(0,0) L(1,1))]]"},
        TreeCase{"PathWithoutDataIsDropped", R"(<svg><path/><g><path d="" fill="red"/></g></svg>)", "g[] g[g[]]"},
        TreeCase{"ShapesKeepDocumentOrder",
                 R"(<svg><g><polygon points="0,0 1,0 1,1"/><rect width="2" height="3"/><ellipse rx="4"/>)"
                 R"(<circle cx="0" cy="0" r="5"/></g></svg>)",
                 "g[g[p(Polygon(0,0 1,0 1,1)) p(Rect[0 0 2 3 0 0]) p(Ellipse[0 0 4 4]) p(Circle[0 0 5])]]"},
        TreeCase{"ElementNamesIgnoreCase", R"(<svg><G><PATH d="M0 0 L1 1"/></G></svg>)", "g[g[p(M(0,0) L(1,1))]]"},
        TreeCase{"RootIsTheFirstSvgElementAnywhere",
                 R"(<page><title>x</title><svg><circle cx="1" cy="1" r="1"/></svg><svg><g/></svg></page>)",
                 "g[p(Circle[1 1 1])]"},
        TreeCase{"InstructionNamedLikeAnElementIsNoGroup", R"(<svg><?g fill="red"?></svg>)", "g[]"}),
    [](const testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

struct MetadataCase {
    const char* name;
    const char* attributes;
    const char* metadata;
};

void PrintTo(const MetadataCase& c, std::ostream* os) { *os << c.attributes; }

class SVGAssetMetadataTest : public testing::TestWithParam<MetadataCase> {};

TEST_P(SVGAssetMetadataTest, ReadsTheElementsOwnPaint) {
    // The attributes are spliced into a path that has data, since a path without data is dropped
    // and would leave nothing to describe.
    SVGAsset asset(std::string("<svg><path d=\"M0 0 L1 1\" ") + GetParam().attributes + "/></svg>");
    ASSERT_TRUE(asset.ParseSVG());
    const SVGPath* path = FirstPath(asset);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(DescribeMetadata(path->metaData), GetParam().metadata);
}

// Colours show as eight hex digits with alpha last: opacity 0.5 is 127.5 of 255 and shows as 80,
// 0.25 is 63.75 and shows as 40. An inline fill replaces red, green and blue but keeps the
// attribute's alpha, so #ff000080 with inline blue gives #0000ff80. A declaration with a second
// colon is skipped, and the one after it is still read. The paint server case needs its own raw
// string delimiter because its text contains a parenthesis followed by a quote.
INSTANTIATE_TEST_SUITE_P(
    Metadata, SVGAssetMetadataTest,
    testing::Values(
        MetadataCase{"Nothing", "", ""}, MetadataCase{"NamedFill", R"(fill="red")", " fill=#ff0000ff"},
        MetadataCase{"FillWithAlpha", R"(fill="#00ff0080")", " fill=#00ff0080"},
        MetadataCase{"FillNoneIsNoColour", R"(fill="none")", ""},
        MetadataCase{"PaintServerIsNoColour", R"~(fill="url(#gradient)")~", ""},
        MetadataCase{"EvenOddInAnyCase", R"(fill-rule="EvenOdd")", " evenodd"},
        MetadataCase{"NonZeroLeavesTheRuleUnset", R"(fill-rule="nonzero")", ""},
        MetadataCase{"OtherRuleLeavesTheRuleUnset", R"(fill-rule="even-odd")", ""},
        MetadataCase{"InlineFillAndOpacity", R"(style="fill: blue; opacity: 0.5")", " fill=#0000ff80"},
        MetadataCase{"InlineFillKeepsTheAttributesAlpha", R"(fill="#ff000080" style="fill:blue")", " fill=#0000ff80"},
        MetadataCase{"InlineOpacityAloneIsWhiteOfThatAlpha", R"(style="opacity:0.25")", " fill=#ffffff40"},
        MetadataCase{"InlineNamesAreTrimmedAndLowerCased", R"(style=" FILL : Lime ;")", " fill=#00ff00ff"},
        MetadataCase{"InlinePartWithTwoColonsIsSkipped", R"(style="fill:url(a:b);opacity:1")", " fill=#ffffffff"},
        MetadataCase{"InlineOpacityIsClamped", R"(style="opacity:3")", " fill=#ffffffff"},
        MetadataCase{"InlineStrokeIsNotRead", R"(style="stroke:red;stroke-width:2")", ""},
        MetadataCase{"ClassAndId", R"(class="hot" id="tip")", "#tip.hot"}),
    [](const testing::TestParamInfo<MetadataCase>& info) { return std::string(info.param.name); });

struct SizeCase {
    const char* name;
    const char* svg;
    Vector2 dimensions;
    Rect viewBox;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.svg; }

class SVGAssetSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(SVGAssetSizeTest, ReadsSizeAndViewBox) {
    SVGAsset asset(GetParam().svg);
    ASSERT_TRUE(asset.ParseSVG());
    EXPECT_EQ(asset.dimensions, GetParam().dimensions);
    EXPECT_EQ(asset.viewBox, GetParam().viewBox);
}

// Width decides: when it is missing or empty the size is 512 by 512 and height is ignored. Without
// a viewBox the box starts at 0,0 and takes the size. A trailing px or pt is dropped, but a
// percentage reads as 0 without failing. A fifth viewBox item is ignored.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SVGAssetSizeTest,
    testing::Values(
        SizeCase{"NoWidthIs512", "<svg/>", {512, 512}, {0, 0, 512, 512}},
        SizeCase{"HeightAloneIsIgnored", R"(<svg height="10"/>)", {512, 512}, {0, 0, 512, 512}},
        SizeCase{"EmptyWidthIs512", R"(<svg width="" height="7"/>)", {512, 512}, {0, 0, 512, 512}},
        SizeCase{"SizeGivesTheViewBox", R"(<svg width="24" height="32"/>)", {24, 32}, {0, 0, 24, 32}},
        SizeCase{
            "UnitsAreDropped", R"(<svg width="24px" height="12pt" viewBox="0 0 48 48"/>)", {24, 12}, {0, 0, 48, 48}},
        SizeCase{"UnreadableSizeIsZero", R"(<svg width="100%" height="50"/>)", {0, 50}, {0, 0, 0, 50}},
        SizeCase{"ViewBoxOriginAndExtraItems", R"(<svg viewBox="-5 10 20 30 99"/>)", {512, 512}, {-5, 10, 20, 30}}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    const char* svg;
    const char* error;
    // Top-level nodes left in the asset after the failure, which are the ones finished before the
    // bad element.
    std::size_t nodesKept;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.svg; }

class SVGAssetFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(SVGAssetFailureTest, StopsWithAClearError) {
    LogRecorder log;
    SVGAsset asset(GetParam().svg);
    EXPECT_FALSE(asset.ParseSVG());
    EXPECT_EQ(asset.nodes.size(), GetParam().nodesKept);
    auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only there, so this tests for a prefix.
    EXPECT_EQ(errors[0].rfind("SVGImporter: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().error), std::string::npos) << errors[0];
}

// In the rect case the first rect is kept, the group holding the bad one is not, and the last rect
// is never reached, so one node stays. A viewBox with commas or a doubled blank fails. Width
// without height is an error, while the size table accepts height without width. 1e99 is a number
// but exceeds the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Failures, SVGAssetFailureTest,
    testing::Values(FailureCase{"EmptyText", "", "not well-formed XML", 0},
                    FailureCase{"UnclosedElement", "<svg><g></svg>", "not well-formed XML", 0},
                    FailureCase{"NoSvgElement", "<html><body/></html>", "no svg element", 0},
                    FailureCase{"ViewBoxWithCommas", R"(<svg viewBox="0,0,10,10"/>)", "viewBox \"0,0,10,10\"", 0},
                    FailureCase{"ViewBoxWithDoubleBlank", R"(<svg viewBox="0  0 10 10"/>)", "viewBox", 0},
                    FailureCase{"ViewBoxWithAWord", R"(<svg viewBox="0 0 ten 10"/>)", "viewBox", 0},
                    FailureCase{"WidthWithoutHeight", R"(<svg width="10"/>)", "width but no height", 0},
                    FailureCase{"CircleWithoutCy", R"(<svg><rect/><circle cx="1" r="2"/></svg>)",
                                "circle needs cx, cy and r", 1},
                    FailureCase{"CircleWithAWord", R"(<svg><circle cx="1" cy="x" r="2"/></svg>)", "cy=\"x\"", 0},
                    FailureCase{"RectWithAWord", R"(<svg><rect/><g><rect width="wide"/></g><rect/></svg>)",
                                "rect attribute width=\"wide\" is not a number", 1},
                    FailureCase{"EllipseBeyondFloatRange", R"(<svg><ellipse rx="1e99"/></svg>)", "rx=\"1e99\"", 0}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(SVGAssetShapes, RoundedCornersTakeTheOtherRadiusWhenOneIsZero) {
    SVGAsset asset(R"(<svg>
        <rect x="1" y="2" width="3" height="4" rx="2"/>
        <rect width="3" height="4" ry="3"/>
        <rect width="3" height="4" rx="1" ry="2"/>
        <ellipse cx="5" cy="6" rx="2"/>
        <ellipse cx="5" cy="6" ry="3"/>
        <ellipse/>
    </svg>)");
    ASSERT_TRUE(asset.ParseSVG());
    EXPECT_EQ(DescribeTree(asset),
              "g[p(Rect[1 2 3 4 2 2])] g[p(Rect[0 0 3 4 3 3])] g[p(Rect[0 0 3 4 1 2])] "
              "g[p(Ellipse[5 6 2 2])] g[p(Ellipse[5 6 3 3])] g[p(Ellipse[0 0 0 0])]");
}

// In the second polygon 1 and 2 have no partner, 3,x holds a word and 4,5,6 has three parts, so
// only 0,0 and -7.5,8 remain. The character references in the first matter: XML turns a literal
// line break or tab in an attribute into a blank, but keeps a referenced one, so the reader itself
// has to split there.
TEST(SVGAssetShapes, PolygonSkipsCornersThatDoNotRead) {
    SVGAsset asset(R"(<svg>
        <polygon points="0,0 10,0&#10;10,10&#9;0,10"/>
        <polygon points="0,0 1 2 3,x 4,5,6 -7.5,+8"/>
        <polygon/>
    </svg>)");
    ASSERT_TRUE(asset.ParseSVG());
    EXPECT_EQ(DescribeTree(asset), "g[p(Polygon(0,0 10,0 10,10 0,10))] g[p(Polygon(0,0 -7.5,8))] g[p(Polygon())]");
}

// A property already set keeps its first value: .a stays red although the second rule says blue,
// and only gains the stroke. .b is new, so it takes both.
TEST(SVGAssetStyles, RulesNamingKnownSelectorsMergeIntoThem) {
    LogRecorder log;
    SVGAsset asset("<svg><style>.a{fill:red} .a,.b{fill:blue;stroke:green}</style></svg>");
    ASSERT_TRUE(asset.ParseSVG());
    const auto& selectors = asset.SelectorDictionary();
    ASSERT_EQ(selectors.size(), 2u);
    Color color;
    ASSERT_TRUE(selectors.at(".a").GetProperty(StylePropertyType::FillColor, color));
    EXPECT_EQ(color, (Color{1, 0, 0, 1}));
    ASSERT_TRUE(selectors.at(".a").GetProperty(StylePropertyType::StrokeColor, color));
    // The named green is #008000, so its green channel is 128 of 255 and not 1.
    EXPECT_EQ(color.g, 128.0f / 255.0f);
    ASSERT_TRUE(selectors.at(".b").GetProperty(StylePropertyType::FillColor, color));
    EXPECT_EQ(color, (Color{0, 0, 1, 1}));
    EXPECT_TRUE(selectors.at(".b").GetProperty(StylePropertyType::StrokeColor, color));
    EXPECT_TRUE(log.Errors().empty());
}

// Order within the selector list matters. In .a,.b above the known selector comes first and merges
// silently; here the new .a precedes the known .b, which logs the error. The stroke still reaches
// .b and the parse still returns true.
TEST(SVGAssetStyles, KnownSelectorAfterANewOneInTheSameRuleIsReportedDuplicated) {
    LogRecorder log;
    SVGAsset asset("<svg><style>.b{fill:red} .a,.b{stroke:green}</style></svg>");
    ASSERT_TRUE(asset.ParseSVG());
    ASSERT_EQ(asset.styleSelectors.size(), 2u);
    EXPECT_EQ(asset.styleSelectors[0].id, ".b");
    EXPECT_EQ(asset.styleSelectors[0].propertyTypes,
              (std::vector{StylePropertyType::FillColor, StylePropertyType::StrokeColor}));
    EXPECT_EQ(asset.styleSelectors[1].id, ".a");
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"SVGImporter: Tried to import style but selectorId .b is duplicated!"});
}

TEST(SVGAssetStyles, SelectorListMayHaveBlanksAroundCommas) {
    SVGAsset asset("<svg><style>.a , #b,\n.c { fill: red }</style></svg>");
    ASSERT_TRUE(asset.ParseSVG());
    const auto& selectors = asset.SelectorDictionary();
    EXPECT_EQ(selectors.size(), 3u);
    EXPECT_TRUE(selectors.contains(".a"));
    EXPECT_TRUE(selectors.contains("#b"));
    EXPECT_TRUE(selectors.contains(".c"));
}

// opacity is stored as FillOpacity, and color has no property, so it is dropped. The second fill
// is ignored, which leaves five types from seven declarations, in the order they were first seen.
TEST(SVGAssetStyles, DeclarationsMapToPropertiesAndTheFirstOfATypeWins) {
    SVGAsset asset(
        "<svg><style>#x{ FILL : red ; stroke-width: 2px; opacity: .5; stroke-opacity: 0.25; color: blue; "
        "fill: blue; stroke: #000 }</style></svg>");
    ASSERT_TRUE(asset.ParseSVG());
    ASSERT_EQ(asset.styleSelectors.size(), 1u);
    const SVGStyleSelector& selector = asset.styleSelectors[0];
    EXPECT_EQ(selector.id, "#x");
    EXPECT_EQ(selector.propertyTypes,
              (std::vector{StylePropertyType::FillColor, StylePropertyType::StrokeWidth, StylePropertyType::FillOpacity,
                           StylePropertyType::StrokeOpacity, StylePropertyType::StrokeColor}));
    // The stored value is text; GetProperty turns it into the type asked for, so 2px reads as 2
    // below.
    EXPECT_EQ(selector.properties[0].m_value, "red");
    float value = 0;
    ASSERT_TRUE(selector.GetProperty(StylePropertyType::StrokeWidth, value));
    EXPECT_EQ(value, 2.0f);
    ASSERT_TRUE(selector.GetProperty(StylePropertyType::FillOpacity, value));
    EXPECT_EQ(value, 0.5f);
}

TEST(SVGAssetStyles, SelectorWithoutKnownPropertiesIsNotKept) {
    SVGAsset asset("<svg><style>.a{color:red} .b{}</style></svg>");
    ASSERT_TRUE(asset.ParseSVG());
    EXPECT_TRUE(asset.styleSelectors.empty());
}

// Sibling sheets do not add up: the later one drops .a. A sheet that yields no selectors, here
// just a comment, leaves the earlier ones in place.
TEST(SVGAssetStyles, LaterSheetWithSelectorsReplacesEarlierOne) {
    SVGAsset replaced("<svg><style>.a{fill:red}</style><style>.b{fill:blue}</style></svg>");
    ASSERT_TRUE(replaced.ParseSVG());
    ASSERT_EQ(replaced.styleSelectors.size(), 1u);
    EXPECT_EQ(replaced.styleSelectors[0].id, ".b");

    SVGAsset kept("<svg><style>.a{fill:red}</style><style>/* nothing */</style></svg>");
    ASSERT_TRUE(kept.ParseSVG());
    ASSERT_EQ(kept.styleSelectors.size(), 1u);
    EXPECT_EQ(kept.styleSelectors[0].id, ".a");
}

// Two sheets inside one defs element are joined and both selectors survive, unlike two separate
// style elements.
TEST(SVGAssetStyles, DefsTextIsReadAsOneSheet) {
    SVGAsset asset("<svg><defs><style><![CDATA[.a{fill:red}]]></style><style>.b{fill:blue}</style></defs></svg>");
    ASSERT_TRUE(asset.ParseSVG());
    ASSERT_EQ(asset.styleSelectors.size(), 2u);
    EXPECT_EQ(asset.styleSelectors[0].id, ".a");
    EXPECT_EQ(asset.styleSelectors[1].id, ".b");

    SVGAsset nested("<svg><style>.a{fill:red}</style><g><g><defs><style>.c{fill:lime}</style></defs></g></g></svg>");
    ASSERT_TRUE(nested.ParseSVG());
    ASSERT_EQ(nested.styleSelectors.size(), 1u);
    EXPECT_EQ(nested.styleSelectors[0].id, ".c");
}

TEST(SVGAssetStyles, DictionaryFollowsTheLatestParse) {
    SVGAsset asset("<svg><style>.a{fill:red}</style></svg>");
    ASSERT_TRUE(asset.ParseSVG());
    // Asking between the parses matters: a lookup built here and kept would still hold .a after
    // the second one.
    EXPECT_TRUE(asset.SelectorDictionary().contains(".a"));
    asset.svgContent = "<svg><style>.b{fill:red}</style></svg>";
    ASSERT_TRUE(asset.ParseSVG());
    EXPECT_FALSE(asset.SelectorDictionary().contains(".a"));
    EXPECT_TRUE(asset.SelectorDictionary().contains(".b"));
}

// The second document is an empty root, so anything left in the asset would come from the first:
// its node, its selector or its 10 by 20 size.
TEST(SVGAssetStyles, ReparseStartsFromScratch) {
    SVGAsset asset(R"(<svg width="10" height="20"><style>.a{fill:red}</style><circle cx="1" cy="1" r="1"/></svg>)");
    ASSERT_TRUE(asset.ParseSVG());
    asset.svgContent = "<svg/>";
    ASSERT_TRUE(asset.ParseSVG());
    EXPECT_TRUE(asset.nodes.empty());
    EXPECT_TRUE(asset.styleSelectors.empty());
    EXPECT_EQ(asset.dimensions, (Vector2{512, 512}));
}

}  // namespace
