/*
 * Checks how path data text becomes drawing commands, mostly by parsing a string and comparing the
 * command list with a compact text form. Well-formed and broken inputs run through separate
 * tables: the first must log nothing, the second must keep what could be built and log the stated
 * errors and warnings. Further tests cover the debug text that segments share and a command with
 * ten thousand implicit repeats. The last one feeds random text to the scanner beneath the parser
 * and holds its tokens against those of regular expressions.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "game/vector/SVGRenderer/PathDataScanner.h"
#include "game/vector/SVGRenderer/SVGPath.h"
#include "tests/game/vector/VectorTestSupport.h"

namespace {

using namespace PlimbeStudios::SVGRenderer;
using VectorTest::DescribeCommands;
using VectorTest::LogRecorder;

// One well-formed path. The name becomes part of the test's name, so it must be unique within the
// table and hold letters, digits or underscores; commands is the list as DescribeCommands writes
// it.
struct PathCase {
    const char* name;
    const char* d;
    const char* commands;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PathCase. A failing case then shows its path data instead of a dump of raw pointers.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.d; }

class PathDataTest : public testing::TestWithParam<PathCase> {};

// The recorder is built before parsing so that it catches each line the parser logs. Comparing one
// string checks kinds, coordinates and order of the commands together.
TEST_P(PathDataTest, BuildsTheExpectedCommands) {
    LogRecorder log;
    SVGPath path;
    path.ParsePathData(GetParam().d);
    EXPECT_EQ(DescribeCommands(path.commandList), GetParam().commands);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty());
}

// A smooth cubic's first control is the last control mirrored in the current point: with control
// (2,1) and end (3,0) it is (2*3-2, 2*0-1) = (4,-1). With no cubic before it, the current point
// itself serves. Relative repeats start from the end of the segment before: after (15,16), "1 1"
// gives (16,17). A line that goes nowhere builds no command, and neither it nor a close forgets
// the last control.
INSTANTIATE_TEST_SUITE_P(
    Commands, PathDataTest,
    testing::Values(
        // Closing leaves the current point where it is, so a relative move after it starts there.
        PathCase{"CloseKeepsTheCurrentPoint", "M10 10 l5 0 l0 5 z m2 2",
                 "M(10,10) L(15,10) L(15,15) Z(15,15) M(17,17)"},
        PathCase{"LineToTheCurrentPointBuildsNothing", "M0 0 L0 0 L3 4", "M(0,0) L(3,4)"},
        PathCase{"ZeroLengthCubicIsADot", "M0 0 c0 0 0 0 0 0", "M(0,0) Dot(0,0)"},
        PathCase{"SmoothCubicReflectsTheLastControl", "M0 0 C1 1 2 1 3 0 S5 -1 6 0",
                 "M(0,0) C(1,1 2,1 3,0) S(4,-1 5,-1 6,0)"},
        PathCase{"RelativeSmoothCubic", "M0 0 C0 1 2 1 2 0 s2 -1 2 0", "M(0,0) C(0,1 2,1 2,0) S(2,-1 4,-1 4,0)"},
        PathCase{"SmoothCubicAfterALineStartsAtTheCurrentPoint", "M1 1 L5 5 S7 7 9 5", "M(1,1) L(5,5) S(5,5 7,7 9,5)"},
        PathCase{"SkippedLineKeepsTheLastControl", "M0 0 C1 1 2 2 3 3 L3 3 S5 5 6 6",
                 "M(0,0) C(1,1 2,2 3,3) S(4,4 5,5 6,6)"},
        PathCase{"CloseKeepsTheLastControl", "M0 0 C1 1 2 2 3 3 Z S5 5 6 6",
                 "M(0,0) C(1,1 2,2 3,3) Z(3,3) S(4,4 5,5 6,6)"},
        PathCase{"MoveRepeatsAsLines", "M1 1 2 2 3 3", "M(1,1) L(2,2) L(3,3)"},
        PathCase{"RelativeMoveRepeatsAsRelativeLines", "m1 1 2 2", "M(1,1) L(3,3)"},
        PathCase{"LineRepeats", "M0 0 L1 1 2 2", "M(0,0) L(1,1) L(2,2)"},
        PathCase{"HorizontalRepeatsRelative", "M0 1 h1 2 3", "M(0,1) H(1,1) H(3,1) H(6,1)"},
        PathCase{"VerticalRepeatsAbsolute", "M2 0 V5 -5", "M(2,0) V(2,5) V(2,-5)"},
        PathCase{"TinyHorizontalAndVerticalBuildNothing", "M0 0 H0.0001 V0", "M(0,0)"},
        PathCase{"RelativeCubicRepeatsFromEachSegmentsStart", "M10 10 c1 2 3 4 5 6 1 1 2 2 3 3",
                 "M(10,10) C(11,12 13,14 15,16) C(16,17 17,18 18,19)"},
        PathCase{"NumbersWithoutSeparators", "M1.5.5-2e1-.5", "M(1.5,0.5) L(-20,-0.5)"},
        PathCase{"ExponentsAndSigns", "M1e1 1E-1 L+5 +6", "M(10,0.1) L(5,6)"},
        PathCase{"CommasAndNoBlanks", "M0,0L10,0l0,10z", "M(0,0) L(10,0) L(10,10) Z(10,10)"},
        PathCase{"TextBeforeTheFirstCommandIsIgnored", "10 10 M1 1", "M(1,1)"},
        PathCase{"CommandWithoutNumbersBuildsNothing", "M L Z", "Z(0,0)"},
        PathCase{"NumberBelowFloatRangeIsZero", "M1e-50 2", "M(0,2)"}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// A path with something the parser can't use. The errors and warnings are whole messages in the
// order logged, and an empty list means that none may appear.
struct BrokenPathCase {
    const char* name;
    const char* d;
    const char* commands;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

void PrintTo(const BrokenPathCase& c, std::ostream* os) { *os << c.d; }

class BrokenPathDataTest : public testing::TestWithParam<BrokenPathCase> {};

// Both lists are compared in full, so an extra message fails the case just as a missing one does.
TEST_P(BrokenPathDataTest, KeepsWhatWasBuiltAndLogs) {
    LogRecorder log;
    SVGPath path;
    path.ParsePathData(GetParam().d);
    EXPECT_EQ(DescribeCommands(path.commandList), GetParam().commands);
    EXPECT_EQ(log.Errors(), GetParam().errors);
    EXPECT_EQ(log.Warnings(), GetParam().warnings);
}

// The message quotes the letter as it was written, so the case with a lowercase arc spells out its
// own text.
const std::string ARC_WARNING =
    "SVGImporter: path command A is not supported; its numbers are read as part of the command before it";

// Numbers are used in full groups and the rest is reported with the whole source command. Eight
// numbers after C give one cubic of six and leave two over; the next "l1 1" goes on from (3,3) to
// (4,4). 1e39 is beyond the largest float, about 3.4e38, so that line is dropped. In the first arc
// case nine numbers make four pairs and leave one, hence an error, while the ten of the relative
// arc case pair up and give just the warning.
INSTANTIATE_TEST_SUITE_P(
    Commands, BrokenPathDataTest,
    testing::Values(
        BrokenPathCase{"OddMove", "M1 2 3", "M(1,2)", {"Could not build path command: M1 2 3"}, {}},
        BrokenPathCase{"ShortCubicGoesOnFromItsLastSegment",
                       "M0 0 C1 1 2 2 3 3 4 4 l1 1",
                       "M(0,0) C(1,1 2,2 3,3) L(4,4)",
                       {"Could not build path command: C1 1 2 2 3 3 4 4 "},
                       {}},
        BrokenPathCase{"ShortSmoothCubic", "M0 0 S1 1 2", "M(0,0)", {"Could not build path command: S1 1 2"}, {}},
        BrokenPathCase{"NumberBeyondFloatRange",
                       "M0 0 L1e39 0 L2 2",
                       "M(0,0) L(2,2)",
                       {"Could not build path command: L1e39 0 "},
                       {}},
        // Arcs are no commands: their numbers join the move before them, which then runs out.
        BrokenPathCase{"ArcNumbersJoinThePreviousCommand",
                       "M0 0 A5 5 0 0 1 10 10",
                       "M(0,0) L(5,5) L(0,0) L(1,10)",
                       {"Could not build path command: M0 0 A5 5 0 0 1 10 10"},
                       {ARC_WARNING}},
        BrokenPathCase{"RelativeArcJoinsALine",
                       "M0 0 L1 1 a2 3 0 0 1 4 5 6",
                       "M(0,0) L(1,1) L(2,3) L(0,0) L(1,4) L(5,6)",
                       {},
                       {"SVGImporter: path command a is not supported; its numbers are read as part of the command "
                        "before it"}},
        BrokenPathCase{"QuadraticNumbersJoinThePreviousCommand",
                       "M0 0 Q1 1 2 2 T3 3",
                       "M(0,0) L(1,1) L(2,2) L(3,3)",
                       {},
                       {"SVGImporter: path command Q is not supported; its numbers are read as part of the command "
                        "before it"}}),
    [](const testing::TestParamInfo<BrokenPathCase>& info) { return std::string(info.param.name); });

// Each command built from path data points at the text of its source command, for use when tracing
// a picture back to its data.
TEST(PathDataDebug, NamesTheSourceCommandSharedByItsSegments) {
    SVGPath path;
    path.ParsePathData("M0 0 1 1 c0 0 0 0 0 0 0 0 0 0 0 0");
    // The size is asserted, not expected, because the lines below index the list: two points from
    // M and two cubics from the twelve zeros.
    ASSERT_EQ(path.commandList.size(), 4u);
    ASSERT_NE(path.commandList[0].debug, nullptr);
    // The text is the letter, a colon and the arguments untrimmed, so the blank before the next
    // command stays at the end.
    EXPECT_EQ(*path.commandList[0].debug, "M:0 0 1 1 ");
    // Implicit repeats point at one text rather than copying it per segment.
    EXPECT_EQ(path.commandList[0].debug, path.commandList[1].debug);
    // The note is compared byte for byte, and its hyphen is the non-breaking one, U+2011; a plain
    // "-" would not match.
    EXPECT_EQ(*path.commandList[2].debug, "c:0 0 0 0 0 0 0 0 0 0 0 0 (zero\u2011length cubic \u2192 Dot)");
    EXPECT_EQ(path.commandList[2].debug, path.commandList[3].debug);

    SVGPath shapes;
    // Shapes have no path text behind them, so their debug pointer stays null. The circle takes
    // its numbers as text and can refuse them, so its success is asserted before the second
    // command is read.
    shapes.AddRect(0, 0, 1, 1, 0, 0);
    ASSERT_TRUE(shapes.AddCircle("1", "2", "3"));
    EXPECT_EQ(shapes.commandList[0].debug, nullptr);
    EXPECT_EQ(shapes.commandList[1].debug, nullptr);
}

TEST(PathDataScale, LongImplicitRunsReadWithoutRecursion) {
    // Tens of thousands of characters in one command: the size at which regular expression
    // matching runs out of stack.
    std::string d = "M0 0 l";
    // Each pair is a relative step, so the run ends at (10000,10000) after one move and ten
    // thousand lines. Whole numbers of this size are exact in a float, which allows the plain
    // equality below.
    for (int i = 0; i < 10000; ++i) d += "1 1 ";
    SVGPath path;
    path.ParsePathData(d);
    ASSERT_EQ(path.commandList.size(), 10001u);
    EXPECT_EQ(path.commandList.back().Points[0], (Vector2{10000, 10000}));
}

// The scanner must find exactly the tokens of the patterns it stands in for; std::regex is safe
// here because the inputs are short.
TEST(PathDataScanner, MatchesTheCommandAndNumberPatterns) {
    // A and Q are outside the command letters and so fall into the arguments of the command before
    // them. Text ahead of the first command letter matches nothing.
    const std::regex commandPattern("([MLHVCSZ])([^MLHVCSZ]*)", std::regex::icase);
    // A number has to end in a digit before its exponent, and a second point starts a new one:
    // "1.5.5" gives "1.5" and ".5". A leading plus is left out of the match.
    const std::regex numberPattern(R"(-?\d*\.?\d+(?:[eE][-+]?\d+)?)");
    // Points, minus signs and blanks stand twice to make them come up more often, since they
    // decide where one number ends and the next begins.
    const std::string alphabet = "MmLlHhVvCcSsZzAaQq0123456789..--+eE  ,\t";
    // The seed is fixed, so a failing text comes up again on the next run.
    std::mt19937 random(20240917);
    // Both lists are reused without being cleared here, so the scanner must replace what the
    // previous text left in them.
    std::vector<PathDataScanner::Command> commands;
    std::vector<std::string_view> numerals;
    for (int iteration = 0; iteration < 3000; ++iteration) {
        // Lengths run from 0 to 23, the empty text included.
        std::string text(random() % 24, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];

        std::vector<std::string> expectedCommands;
        for (std::sregex_iterator it(text.begin(), text.end(), commandPattern), end; it != end; ++it) {
            expectedCommands.push_back((*it)[1].str() + "|" + (*it)[2].str());
        }
        PathDataScanner::Commands(text, commands);
        std::vector<std::string> actualCommands;
        for (const auto& command : commands) {
            actualCommands.push_back(std::string(1, command.letter) + "|" + std::string(command.arguments));
        }
        ASSERT_EQ(actualCommands, expectedCommands) << "path data: \"" << text << "\"";

        std::vector<std::string> expectedNumerals;
        for (std::sregex_iterator it(text.begin(), text.end(), numberPattern), end; it != end; ++it) {
            expectedNumerals.push_back(it->str());
        }
        // The whole text goes in, not the arguments of one command, so the number scanner must
        // also step over command letters. The views are copied into strings for comparing while
        // the text still exists.
        PathDataScanner::Numerals(text, numerals);
        ASSERT_EQ(std::vector<std::string>(numerals.begin(), numerals.end()), expectedNumerals)
            << "arguments: \"" << text << "\"";
    }
}

}  // namespace
