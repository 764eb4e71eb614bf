/*
 * Checks the exact text Format and ToString give, by pairing calls with literal expected strings.
 * Most tests build a table of such pairs and hand it to ExpectAll, so the calls have all run
 * before the first comparison. Format takes a composite string with numbered items, while ToString
 * takes one value and a bare specifier, and the tables use whichever is shorter. The last tests
 * feed in malformed or cut-off patterns, where the result falls back to plain text and LogRecorder
 * counts the errors logged.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/LogRecorder.h"

namespace Engine {
namespace {

// Both members own their text, so a row may be built from temporaries and still be read after the
// call that made it has ended.
struct Case {
    std::string actual;
    std::string expected;
};

// Uses EXPECT rather than ASSERT so that one wrong row does not hide the rows after it. Failures
// in a table all point at the same line here, so the zero-based index is what identifies the row.
void ExpectAll(const std::vector<Case>& cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
    }
}

ENGINE_NAMED_ENUM(FormatTestRoom, Library, Pools);

// Kept out of the row literals because a hex escape takes in every hex digit that follows: written
// in one literal with "1,234", the last byte would be read as \xA41.
const std::string CURRENCY = "\xC2\xA4";  // the invariant culture's currency sign

// The specifier is applied first and the result padded afterwards: -1.5 with F2 is the five
// characters "-1.50", so width 8 adds three spaces. A positive width pads on the left, a negative
// one on the right, and text longer than the width is kept whole. Spaces are accepted around the
// comma, though not before the index.
TEST(FormatTest, CompositeItemsEscapesAndAlignment) {
    ExpectAll({
        {Format("Floor {0}", 3), "Floor 3"},
        {Format("{1}-{0}-{1}", "a", "b"), "b-a-b"},
        {Format("{0}-{1}-{2}{3}{4}", "eu", "x7", 0, 8, 4), "eu-x7-084"},
        {Format("{{0}} is {0}", 1), "{0} is 1"},
        {Format("}}{{"), "}{"},
        {Format("no items"), "no items"},
        {Format(""), ""},
        {Format("[{0,5}]", 42), "[   42]"},
        {Format("[{0,-5}]", 42), "[42   ]"},
        {Format("[{0,2}]", 12345), "[12345]"},
        {Format("[{0 , -6:F1}]", 2.25), "[2.2   ]"},
        {Format("[{0,8:F2}]", -1.5), "[   -1.50]"},
        // Width counts characters, not UTF-8 bytes.
        {Format("[{0,4}]", "\xC3\xA9t\xC3\xA9"), "[ \xC3\xA9t\xC3\xA9]"},
        {Format("{0:}", 7), "7"},
    });
}

// An 8-bit integer has to print as a number although C++ streams treat it as a character, and a
// null C string prints as nothing. The two 64-bit limits show that signed and unsigned values each
// keep their full range.
TEST(FormatTest, ArgumentKindsPrintAsDotNetDoes) {
    const std::string owned = "owned";
    const char* nothing = nullptr;
    ExpectAll({
        {Format("{0} {1}", true, false), "True False"},
        {Format("{0}{1}{2}", owned, std::string_view("view"), 'c'), "ownedviewc"},
        {Format("[{0}]", nothing), "[]"},
        // Text and bools are not formattable: a specifier is ignored, not an error.
        {Format("{0:F2} {1:X}", "abc", true), "abc True"},
        {Format("{0}", FormatTestRoom::Pools), "Pools"},
        {Format("{0} {1} {2}", std::int8_t{-5}, std::uint16_t{65535}, std::numeric_limits<std::int64_t>::min()),
         "-5 65535 -9223372036854775808"},
        {Format("{0}", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
    });
}

// The text is the fewest digits that read back as the same value of the argument's own type. A
// float must therefore not be widened first: 0.1f as a double would print as 0.10000000149011612.
// Infinities ignore the specifier, as the F2 row shows.
TEST(FormatTest, DefaultFloatingTextIsShortestRoundTrip) {
    ExpectAll({
        {ToString(0.1), "0.1"},
        {ToString(0.1f), "0.1"},
        {ToString(0.1 + 0.2), "0.30000000000000004"},
        {ToString(1.0 / 3.0), "0.3333333333333333"},
        {ToString(1.0f / 3.0f), "0.33333334"},
        {ToString(2.5), "2.5"},
        {ToString(-60.0), "-60"},
        {ToString(16777216.0f), "16777216"},
        {ToString(1e9f), "1E+09"},
        {ToString(1e16), "10000000000000000"},  // exponents start beyond 17 integer digits
        {ToString(1e17), "1E+17"},
        {ToString(1.6e20), "1.6E+20"},
        {ToString(0.0001), "0.0001"},
        {ToString(0.00001), "1E-05"},
        {ToString(5e-324), "5E-324"},
        {ToString(std::numeric_limits<double>::max()), "1.7976931348623157E+308"},
        {ToString(0.0), "0"},
        {ToString(-0.0), "-0"},
        {ToString(std::nan("")), "NaN"},
        {ToString(-std::numeric_limits<double>::infinity(), "F2"), "-Infinity"},
        {ToString(std::numeric_limits<float>::infinity()), "Infinity"},
        {ToString(0.84551240822557006, "R"), "0.8455124082255701"},
    });
}

// Standard specifiers round the exact binary value, ties to even (.NET Core 3.0 and later).
TEST(FormatTest, StandardSpecifierifiersRoundTheExactValueTiesToEven) {
    // Rounding comes before grouping, so 999.5 under N0 becomes 1000 and then "1,000". P
    // multiplies by 100 before it rounds: -0.125 is -12.5, a tie that goes to -12. G drops
    // trailing zeros after rounding: 505 to two digits is a tie giving 5.0, printed "5E+02". The
    // largest double has 309 integer digits, of which only the count is compared.
    ExpectAll({
        {Format("TIMER {0:F2}", 12.3456), "TIMER 12.35"},
        {ToString(2.675, "F2"), "2.67"},  // stored just below 2.675
        {ToString(1.005, "F2"), "1.00"},  // stored just below 1.005
        {ToString(0.125, "F2"), "0.12"},  // an exact tie goes to the even digit
        {ToString(0.375, "F2"), "0.38"},
        {ToString(0.5, "F0"), "0"},
        {ToString(1.5, "F0"), "2"},
        {ToString(2.5, "F0"), "2"},
        {ToString(65747.125, "F"), "65747.12"},
        {ToString(0.005, "F2"), "0.01"},   // stored just above 0.005
        {ToString(0.005f, "F2"), "0.00"},  // a float stores it just below
        {ToString(-0.001, "F2"), "-0.00"},
        {ToString(3.0f, "F3"), "3.000"},
        {ToString(std::numeric_limits<double>::max(), "F0").size() == 309 ? "309" : "wrong", "309"},
        {ToString(0.84551240822557006, "F20"), "0.84551240822557005572"},
        {ToString(1234567.891, "N"), "1,234,567.89"},
        {ToString(-1234.5, "N0"), "-1,234"},
        {ToString(999.5, "N0"), "1,000"},
        {ToString(0.25, "P"), "25.00 %"},
        {ToString(-0.125, "P0"), "-12 %"},
        {ToString(0.005f, "P"), "0.50 %"},
        {ToString(12345.6789, "E"), "1.234568E+004"},
        {ToString(12345.6789, "e4"), "1.2346e+004"},
        {ToString(555.0, "E0"), "6E+002"},
        {ToString(0.0, "E2"), "0.00E+000"},
        {ToString(0.0046, "E2"), "4.60E-003"},
        {ToString(12345.6789, "G7"), "12345.68"},
        {ToString(505.0, "G2"), "5E+02"},
        {ToString(555.0, "G2"), "5.6E+02"},
        {ToString(0.000012345, "g3"), "1.23e-05"},
        {ToString(1234.5, "C"), CURRENCY + "1,234.50"},
        {ToString(-1234.5, "C0"), "(" + CURRENCY + "1,234)"},
    });
}

// X prints two's complement at the width of the argument's type, so -1 is eight digits as an int
// and four as an int16. The precision of D is a minimum digit count that leaves out the sign. The
// 125 row is the one that shows the rounding rule: half to even would give 1.2E+02, while 12350
// gives 1.24 either way.
TEST(FormatTest, IntegerSpecifiers) {
    ExpectAll({
        {ToString(5, "D2"), "05"},
        {ToString(-42, "D5"), "-00042"},
        {ToString(123, "D0"), "123"},
        {ToString(255, "X"), "FF"},
        {ToString(255, "x4"), "00ff"},
        {ToString(-1, "X"), "FFFFFFFF"},
        {ToString(std::int16_t{-1}, "X"), "FFFF"},
        {ToString(std::int64_t{-2}, "X"), "FFFFFFFFFFFFFFFE"},
        {ToString(5, "B8"), "00000101"},
        {ToString(1234567, "N0"), "1,234,567"},
        {ToString(-1234, "N"), "-1,234.00"},
        {ToString(5, "F2"), "5.00"},
        {ToString(7, "P0"), "700 %"},
        {ToString(123456, "G3"), "1.23E+05"},
        {ToString(12350, "E2"), "1.24E+004"},  // integers round half away from zero
        {ToString(125, "G2"), "1.3E+02"},
        {ToString(-5, "C"), "(" + CURRENCY + "5.00)"},
    });
}

// Custom patterns round 15 significant digits of a double half away from zero, as .NET still does.
TEST(FormatTest, CustomNumericPatterns) {
    // The double nearest 2.675 lies just below it, but cut to 15 digits it is 2.675 again, so it
    // rounds up to 2.68 where F2 gives 2.67. Commas at the end of the digits divide by 1000 each:
    // 1234567890 with two of them is 1234.56789, shown as 1235. A negative section gets the
    // magnitude without a sign, so -1 under "(0)" is "(1)". A % outside an item is plain text and
    // scales nothing.
    ExpectAll({
        {ToString(2.675, "0.00"), "2.68"},
        {ToString(0.125, "0.00"), "0.13"},
        {ToString(2.5, "0"), "3"},
        {ToString(-2.5, "0"), "-3"},
        {ToString(-0.1, "0"), "-0"},
        {ToString(-1, "0;(0)"), "(1)"},
        {ToString(1.25, "0.0"), "1.3"},
        {ToString(7, "0.0"), "7.0"},
        {ToString(1.5, "0.##"), "1.5"},
        {ToString(1.0, "0.##"), "1"},
        {ToString(1.2, "00.000"), "01.200"},
        {ToString(0.5, "#.#"), ".5"},
        {ToString(0, "#"), ""},
        {ToString(1234567.891, "#,##0.00"), "1,234,567.89"},
        {ToString(12, "#,##0"), "12"},
        {ToString(1234567890, "0,,"), "1235"},
        {ToString(1234567890, "#,##0,,"), "1,235"},
        {ToString(0.256, "0%"), "26%"},
        {ToString(0.0025, "0.0\xE2\x80\xB0"), "2.5\xE2\x80\xB0"},
        {ToString(12345.0, "0.00E+00"), "1.23E+04"},
        {ToString(0.00012, "0.0e0"), "1.2e-4"},
        {ToString(5, "0;minus 0;'nothing'"), "5"},
        {ToString(-5, "0;minus 0;'nothing'"), "minus 5"},
        {ToString(0, "0;minus 0;'nothing'"), "nothing"},
        {ToString(0.001, "0.0;-0.0;zero"), "zero"},  // rounds to zero, so the zero section
        {ToString(-7, "0;;zero"), "-7"},             // an empty section falls back to the first
        {ToString(42, "\\#0 'units'"), "#42 units"},
        {ToString(42, "\"[\"0\"]\""), "[42]"},
        {ToString(123, "0000"), "0123"},
        {ToString(12345, "00"), "12345"},
        {ToString(1e-10, "0.00"), "0.00"},
        {ToString(1.0f / 3.0f, "0.000000000"), "0.333333300"},  // floats keep 7 digits
        {Format("+{0}%", 15), "+15%"},
        {Format("{0:0.0}", 9.95), "10.0"},
    });
}

// Specifiers give parts of the span, not totals: 3725 s is 1 h, 2 min and 5 s, and 90061.5 s is
// one day plus 01:01:01.5. F drops trailing zeros, but the escaped dot before it is a literal and
// stays, hence "01.". The smallest tick count has no positive counterpart in 64 bits, so its
// magnitude cannot be had by plain negation.
TEST(FormatTest, TimeSpans) {
    const TimeSpan hourMinuteSecond = TimeSpan::FromSeconds(3725);
    ExpectAll({
        {Format("{0:hh\\:mm\\:ss}", hourMinuteSecond), "01:02:05"},
        {Format("Time remaining {0:hh\\:mm\\:ss}", TimeSpan::FromSeconds(10800)), "Time remaining 03:00:00"},
        {Format("{0:hh\\:mm\\:ss}", TimeSpan::FromSeconds(86400)), "00:00:00"},  // hours of the day
        {ToString(TimeSpan::FromSeconds(125), "mm\\:ss"), "02:05"},
        {ToString(TimeSpan::FromSeconds(3599), "m\\:s"), "59:59"},
        {ToString(TimeSpan::FromSeconds(-90), "mm\\:ss"), "01:30"},  // custom patterns carry no sign
        {ToString(TimeSpan::FromSeconds(-90)), "-00:01:30"},
        {ToString(hourMinuteSecond, "%h"), "1"},
        {ToString(TimeSpan::FromSeconds(2 * 86400 + 3600), "d\\.hh"), "2.01"},
        {ToString(TimeSpan::FromSeconds(86400), "ddd' days'"), "001 days"},
        {ToString(TimeSpan::FromSeconds(1.2345), "ss\\.fff"), "01.234"},  // fractions are cut, not rounded
        {ToString(TimeSpan::FromSeconds(1.5), "ss\\.FFF"), "01.5"},
        {ToString(TimeSpan::FromSeconds(1), "ss\\.FFF"), "01."},
        {ToString(TimeSpan::FromSeconds(0.3), "fffffff"), "3000000"},
        {ToString(TimeSpan::FromSeconds(90061.5)), "1.01:01:01.5000000"},
        {ToString(TimeSpan::FromSeconds(90061.5), "g"), "1:1:01:01.5"},
        {ToString(TimeSpan::FromSeconds(61), "G"), "0:00:01:01.0000000"},
        {ToString(TimeSpan::FromSeconds(0), "c"), "00:00:00"},
        {ToString(TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::min())), "-10675199.02:48:05.4775808"},
    });
}

// One second is 10,000,000 ticks, so 1.5 ms is 15,000.
TEST(FormatTest, TimeSpanFromSecondsRoundsToTicksAndSaturates) {
    EXPECT_EQ(TimeSpan::FromSeconds(0.3).Ticks, 3'000'000);
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).Ticks, 15'000);
    // NaN compares false with both limits, so it needs its own result. Converting NaN or an
    // out-of-range double to an integer is undefined in C++.
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")).Ticks, 0);
    EXPECT_EQ(TimeSpan::FromSeconds(1e300).Ticks, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(TimeSpan::FromSeconds(-1e300).Ticks, std::numeric_limits<std::int64_t>::min());
    // Every part carries the sign of the span: -3600 - 120 - 5 - 0.25 is -3725.25.
    const TimeSpan span = TimeSpan::FromSeconds(-3725.25);
    EXPECT_EQ(span.Hours(), -1);
    EXPECT_EQ(span.Minutes(), -2);
    EXPECT_EQ(span.Seconds(), -5);
    EXPECT_EQ(span.Milliseconds(), -250);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), -3725.25);
}

// The fallback is the whole format with no item filled in, even where an earlier item was good:
// "{0}}" comes back as it is, not as "5}".
TEST(FormatTest, MalformedFormatReturnsItUnchangedAndLogs) {
    const std::vector<std::string> malformed = {
        "Floor {0",  // unclosed item
        "Floor {",
        "Floor }",  // stray closing brace
        "{0}}",
        "{{0}",  // the escaped brace leaves a stray '}'
        "{3}",   // three arguments only
        "{a}",   // not an index
        "{ 0}",        "{-1}",
        "{0,}",  // alignment without a width
        "{0,-}",
        "{0:F{2}}",  // brace inside a specifier
        "{0 x}",
        "{0:Q}",     // no such standard specifier
        "{0:R}",     // round-trip is for floating values only
        "{0:F100}",  // precision too large
        "{1:D2}",    // D is for integers
        "{1:X}",
        "{2:hh:mm}",  // time span literals must be escaped
        "{2:hhh}",     "{2:ffffffff}",
        "{2:h}",  // a single specifier needs '%'
        "{2:'open}",
        "{2:mm\\}",     // trailing escape
        "{0,1000000}",  // width limit
        "{1000000}",    // index limit
    };
    for (const std::string& format : malformed) {
        ::Testing::LogRecorder recorder;
        // Item 0 is an int, item 1 a double and item 2 a time span, so a row picks its index to
        // pair a specifier with a type that refuses it.
        EXPECT_EQ(Format(format, 5, 2.5, TimeSpan::FromSeconds(61)), format);
        const auto errors = recorder.Only(LogLevel::Error);
        // Must stop the test on failure, since the next line reads errors[0].
        ASSERT_EQ(errors.size(), 1u) << format;
        EXPECT_NE(errors[0].find(format), std::string::npos) << errors[0];
    }
}

// Unlike Format, a refused specifier here gives the value's default text, so the caller still sees
// the value. Each of the three calls logs one error.
TEST(FormatTest, ToStringWithBadSpecifierLogsAndGivesDefaultText) {
    ::Testing::LogRecorder recorder;
    EXPECT_EQ(ToString(2.5, "D2"), "2.5");
    EXPECT_EQ(ToString(TimeSpan::FromSeconds(61), "hh:mm"), "00:01:01");
    EXPECT_EQ(ToString(17, "Z"), "17");
    EXPECT_EQ(recorder.Only(LogLevel::Error).size(), 3u);
}

// Arbitrary patterns must never read past their end, whatever they hold.
TEST(FormatTest, TruncatedPatternsStayInBounds) {
    // Each pattern breaks off or is empty at a point where a parser may look ahead: an exponent
    // without digits, an escape or quote without its end, or a three-byte UTF-8 character cut
    // after one or two bytes.
    const std::vector<std::string> patterns = {"0.0E",   "0E+", "0e-",      "\\",   "'open",
                                               "\"open", "0;",  ";;",       "#,",   ",",
                                               ".",      "%",   "\xE2\x80", "\xE2", "0.0E+0000000000000"};
    for (const std::string& pattern : patterns) {
        // Negative, zero and positive values select different sections of a pattern, so ";;" is
        // read through each of them.
        for (const FormatArg& value : {FormatArg(-12.5), FormatArg(0), FormatArg(7.0f), FormatArg(123456789)}) {
            // The text is not checked; these calls fail only by crashing or under a memory
            // checker.
            ToString(value, pattern);
        }
    }
    // A lone trailing backslash prints nothing, an unclosed quote runs to the end of the pattern,
    // and an exponent mark without zeros is literal text.
    EXPECT_EQ(ToString(5, "0\\"), "5");
    EXPECT_EQ(ToString(5, "0'abc"), "5abc");
    EXPECT_EQ(ToString(5, "0E+"), "5E+");
}

}  // namespace
}  // namespace Engine
