// UTF-8 decoding: valid text at every length, and what each kind of malformed input reads as.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Utf8.h"

namespace Utf8 = Engine::Utf8;

namespace {

// Decodes byte strings forward with Next and backward with PreviousStart, and holds both to one
// shared table of valid and malformed text. This helper collects the code points for the forward
// test, where Next advances the index through its reference argument. An index that does not
// advance is reported and ends the loop, which would otherwise never finish.
std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        size_t before = i;
        out.push_back(Utf8::Next(text, i));
        if (i <= before) {
            ADD_FAILURE() << "Next did not move on at byte " << before;
            break;
        }
    }
    return out;
}

constexpr char32_t BAD = Utf8::REPLACEMENT;

struct Case {
    const char* name;
    // A std::string, so that text holding a zero byte can be given with an explicit length; from a
    // bare literal it would end at the zero.
    std::string text;
    // One replacement stands for a sequence cut short, so E2 82 at the end gives one. Where the
    // second byte is not allowed after its lead, the bytes count separately, so E0 80 AF gives
    // three.
    std::vector<char32_t> codepoints;
};

// Built once, on the first call, and shared by both tests. When adding text, note that a hex
// escape swallows any hex digits that follow it, so a letter from a to f needs a separate literal.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"ASCII", "Az 9", {'A', 'z', ' ', '9'}},
        {"the longest and shortest of each length",
         "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80",
         {0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000}},
        {"the last code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"mixed text", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80", {0xE9, 't', 0xE9, ' ', 0x20AC, 0x1F600}},
        {"a stray continuation byte", "a\x80z", {'a', BAD, 'z'}},
        {"continuation bytes in a row, one each", "\x80\xBF", {BAD, BAD}},
        {"a lead byte cut short by the end", "a\xE2\x82", {'a', BAD}},
        {"a lead byte cut short by an ASCII byte", "\xE2\x82z", {BAD, 'z'}},
        {"a lead byte followed by another lead", "\xC3\xC3\xA9", {BAD, 0xE9}},
        {"an overlong two-byte form", "\xC0\xAF", {BAD, BAD}},
        {"an overlong three-byte form", "\xE0\x80\xAF", {BAD, BAD, BAD}},
        {"an overlong four-byte form", "\xF0\x80\x80\xAF", {BAD, BAD, BAD, BAD}},
        {"a UTF-16 surrogate", "\xED\xA0\x80", {BAD, BAD, BAD}},
        {"just below the surrogates", "\xED\x9F\xBF", {0xD7FF}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {BAD, BAD, BAD, BAD}},
        {"bytes that never appear", "\xF5\xFF", {BAD, BAD}},
        {"a zero byte is a character", std::string("a\0b", 3), {'a', 0, 'b'}},
    };
    return cases;
}

}  // namespace

TEST(Utf8, DecodesValidTextAndReplacesEachBadStretch) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.text), c.codepoints);
        // Count has to agree with Next on malformed text too, where replacements count as
        // characters.
        EXPECT_EQ(Utf8::Count(c.text), c.codepoints.size());
    }
    EXPECT_EQ(Utf8::Count(""), 0u);
}

TEST(Utf8, StepsBackToWhereTheLastCharacterBegins) {
    // Stepping back from the end, read by read, meets the same starts as reading forward.
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<size_t> forward;
        for (size_t i = 0; i < c.text.size(); Utf8::Next(c.text, i)) forward.push_back(i);
        std::vector<size_t> backward;
        // The loop ends because a positive end must yield a smaller start. For 61 E2 82 it goes
        // from 3 to 1 to 0, giving the starts 0 and 1.
        for (size_t end = c.text.size(); end > 0; end = Utf8::PreviousStart(c.text, end)) {
            // Inserting at the front puts the starts in ascending order, ready to compare with the
            // forward list.
            backward.insert(backward.begin(), Utf8::PreviousStart(c.text, end));
        }
        EXPECT_EQ(backward, forward);
    }
    EXPECT_EQ(Utf8::PreviousStart("abc", 0), 0u);
}
