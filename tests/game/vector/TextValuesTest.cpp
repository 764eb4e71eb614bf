/*
 * Checks the readers that turn attribute and style text into floats and colours, and the style
 * properties built on such values. Tables pair each text with the value it must give, or with no
 * value where it must be refused. The later tests store text in a property or a selector and read
 * it back by type, covering the wrong type, unreadable text, a property set twice and one never
 * set.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "game/vector/SVGRenderer/InvariantNumber.h"
#include "game/vector/SVGRenderer/SVGStyleSelector.h"
#include "game/vector/SVGRenderer/WebColor.h"

namespace {

using namespace PlimbeStudios::SVGRenderer;

// An empty value means that the text must be refused.
struct NumberCase {
    const char* text;
    std::optional<float> value;
};

// The quotes make leading and trailing blanks visible, and an empty text too.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class InvariantNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(InvariantNumberTest, ReadsOnlyWellFormedNumbers) {
    float value = 123.0f;
    bool read = InvariantNumber::TryParse(GetParam().text, value);
    // This has to be an assertion that stops the test: if a text were read against expectation,
    // the line below would dereference an empty optional.
    ASSERT_EQ(read, GetParam().value.has_value()) << GetParam().text;
    if (read) {
        EXPECT_EQ(value, *GetParam().value) << GetParam().text;
    }
}

// Too large and too small are treated differently: 1e39 is past the float range and refused, with
// or without an exponent, while 1e-50 is read as zero. Blanks around a number are allowed, but
// anything else left over is refused, such as a unit, a second number or a decimal comma.
INSTANTIATE_TEST_SUITE_P(Numbers, InvariantNumberTest,
                         testing::Values(NumberCase{"1", 1.0f}, NumberCase{" -2.5\t", -2.5f}, NumberCase{"+3", 3.0f},
                                         NumberCase{".5", 0.5f}, NumberCase{"5.", 5.0f}, NumberCase{"5.e1", 50.0f},
                                         NumberCase{"1e3", 1000.0f}, NumberCase{"1E-2", 0.01f},
                                         NumberCase{"1e-50", 0.0f}, NumberCase{"0.000001e-45", 0.0f},
                                         NumberCase{"1e39", std::nullopt},
                                         NumberCase{"400000000000000000000000000000000000000", std::nullopt},
                                         NumberCase{"", std::nullopt}, NumberCase{".", std::nullopt},
                                         NumberCase{"1,5", std::nullopt}, NumberCase{"inf", std::nullopt},
                                         NumberCase{"nan", std::nullopt}, NumberCase{"0x10", std::nullopt},
                                         NumberCase{"1e", std::nullopt}, NumberCase{"--1", std::nullopt},
                                         NumberCase{"1 2", std::nullopt}, NumberCase{"12px", std::nullopt}));

// The unit is dropped without converting, so 1.5pt gives 1.5 and not a count of pixels. Units that
// depend on something else, em and %, are refused.
TEST(InvariantNumberUnits, DropsPointsAndPixels) {
    float value = 0.0f;
    ASSERT_TRUE(InvariantNumber::TryParseWithoutUnits("12px", value));
    EXPECT_EQ(value, 12.0f);
    ASSERT_TRUE(InvariantNumber::TryParseWithoutUnits(" 1.5pt ", value));
    EXPECT_EQ(value, 1.5f);
    EXPECT_FALSE(InvariantNumber::TryParseWithoutUnits("10em", value));
    EXPECT_FALSE(InvariantNumber::TryParseWithoutUnits("50%", value));
}

// As with the numbers, an empty colour marks text that must be refused.
struct ColorCase {
    const char* text;
    std::optional<Color> color;
};

void PrintTo(const ColorCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class WebColorTest : public testing::TestWithParam<ColorCase> {};

// Maps a channel from 0..255 to 0..1. Byte(0x80) is 128/255, about 0.502, so it can't be swapped
// for the 0.5 that 50% gives.
constexpr float Byte(int value) { return static_cast<float>(value) / 255.0f; }

TEST_P(WebColorTest, ReadsWebColourText) {
    // A grey that no case in the table expects, so a write to the colour on refused text would
    // show.
    const Color untouched{0.25f, 0.25f, 0.25f, 0.25f};
    Color color = untouched;
    bool read = WebColor::TryParse(GetParam().text, color);
    ASSERT_EQ(read, GetParam().color.has_value()) << GetParam().text;
    // For refused text the expected colour is the one put in, which means that a failed read must
    // leave all four channels alone.
    const Color expected = GetParam().color.value_or(untouched);
    EXPECT_FLOAT_EQ(color.r, expected.r) << GetParam().text;
    EXPECT_FLOAT_EQ(color.g, expected.g) << GetParam().text;
    EXPECT_FLOAT_EQ(color.b, expected.b) << GetParam().text;
    EXPECT_FLOAT_EQ(color.a, expected.a) << GetParam().text;
}

// Short hex forms double each digit, so the 8 in #F008 is 0x88, or 136/255. Channels outside the
// range are clamped: rgb(300, -5, 0) is plain red and an alpha of 2 becomes 1. With blanks as
// separators the alpha needs a slash, so "rgb(1 2 3 4)" is refused.
INSTANTIATE_TEST_SUITE_P(
    Colors, WebColorTest,
    testing::Values(
        ColorCase{"red", Color{1, 0, 0, 1}}, ColorCase{"Red", Color{1, 0, 0, 1}},
        ColorCase{"RebeccaPurple", Color{Byte(0x66), Byte(0x33), Byte(0x99), 1}},
        ColorCase{"lightgoldenrodyellow", Color{Byte(0xfa), Byte(0xfa), Byte(0xd2), 1}},
        ColorCase{"grey", Color{Byte(0x80), Byte(0x80), Byte(0x80), 1}}, ColorCase{"transparent", Color{0, 0, 0, 0}},
        ColorCase{"  #fff  ", Color{1, 1, 1, 1}}, ColorCase{"#f00", Color{1, 0, 0, 1}},
        ColorCase{"#F008", Color{1, 0, 0, Byte(0x88)}},
        ColorCase{"#12aBcD", Color{Byte(0x12), Byte(0xab), Byte(0xcd), 1}},
        ColorCase{"#ff000080", Color{1, 0, 0, Byte(0x80)}}, ColorCase{"rgb(255, 0, 51)", Color{1, 0, Byte(51), 1}},
        ColorCase{"rgb(100%,50%,0%)", Color{1, 0.5f, 0, 1}}, ColorCase{"rgba(0,0,255,0.5)", Color{0, 0, 1, 0.5f}},
        ColorCase{"rgb(0 51 255 / 25%)", Color{0, Byte(51), 1, 0.25f}}, ColorCase{"RGB(300, -5, 0)", Color{1, 0, 0, 1}},
        ColorCase{"rgba(0,0,0,2)", Color{0, 0, 0, 1}}, ColorCase{"none", std::nullopt}, ColorCase{"", std::nullopt},
        ColorCase{"#ff", std::nullopt}, ColorCase{"#fffff", std::nullopt}, ColorCase{"#ggg", std::nullopt},
        ColorCase{"ff0000", std::nullopt}, ColorCase{"rgb(1,2)", std::nullopt}, ColorCase{"rgb(1,2,3", std::nullopt},
        ColorCase{"rgb(1 2 3 4)", std::nullopt}, ColorCase{"rgb(1,2,3,4,5)", std::nullopt},
        ColorCase{"rgb(a,b,c)", std::nullopt}, ColorCase{"currentColor", std::nullopt},
        ColorCase{"url(#a)", std::nullopt}, ColorCase{"reddish", std::nullopt}));

// The property's type decides which overload can succeed: a fill colour never reads as a number,
// nor a stroke width as a colour, even though the text itself is fine.
TEST(SVGStylePropertyTest, ReadsOnlyAsItsKind) {
    Color color;
    float value = 0.0f;
    SVGStyleProperty fill{StylePropertyType::FillColor, "#00f"};
    EXPECT_TRUE(fill.TryGetProperty(color));
    EXPECT_FALSE(fill.TryGetProperty(value));

    SVGStyleProperty width{StylePropertyType::StrokeWidth, "2.5px"};
    EXPECT_TRUE(width.TryGetProperty(value));
    EXPECT_EQ(value, 2.5f);
    EXPECT_FALSE(width.TryGetProperty(color));

    // The right kind this time, but the text is no number, so the read fails on its content.
    SVGStyleProperty opacity{StylePropertyType::StrokeOpacity, "half"};
    EXPECT_FALSE(opacity.TryGetProperty(value));
}

// The first value added for a type stays. The count remains 1 after the second call, and the read
// fails because "not-a-colour" was kept and "red" ignored.
TEST(SVGStyleSelectorTest, MissingOrUnreadablePropertyGivesFalseAndZero) {
    SVGStyleSelector selector;
    selector.AddProperty(StylePropertyType::StrokeColor, "not-a-colour");
    selector.AddProperty(StylePropertyType::StrokeColor, "red");
    EXPECT_EQ(selector.NumProperties(), 1);

    // Filled beforehand, as is the float below, so that the reset is visible. Unlike
    // WebColor::TryParse, a failed GetProperty overwrites its output with zeros.
    Color color{1, 1, 1, 1};
    EXPECT_FALSE(selector.GetProperty(StylePropertyType::StrokeColor, color));
    EXPECT_EQ(color, Color{});
    float value = 7.0f;
    EXPECT_FALSE(selector.GetProperty(StylePropertyType::StrokeWidth, value));
    EXPECT_EQ(value, 0.0f);
}

}  // namespace
