// UTF-8 text read one code point at a time: the one decoder that fonts, text fields and text
// formatting share, so they agree on what a character is.
//
// Decoding never stops at bad input. Each maximal stretch of a sequence that cannot be completed (a
// stray continuation byte, a lead byte cut short, an overlong form, a UTF-16 surrogate, a value past
// U+10FFFF, the bytes F5..FF) reads as one U+FFFD and decoding goes on after it, as web browsers
// decode, so a truncated character costs one replacement and never swallows the character after it.
#pragma once

#include <cstddef>
#include <string_view>

namespace Engine::Utf8 {

inline constexpr char32_t REPLACEMENT = 0xFFFD;

inline bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The code point at byte `i` (below text.size()); moves `i` past it, by one to four bytes.
inline char32_t Next(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int count = 0;
    // The range of the first continuation byte is narrower after some leads: that is what rules
    // out overlong forms (E0, F0), surrogates (ED) and values past U+10FFFF (F4).
    unsigned char lower = 0x80, upper = 0xBF;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) lower = 0xA0;
        if (lead == 0xED) upper = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) lower = 0x90;
        if (lead == 0xF4) upper = 0x8F;
    } else {
        ++i;
        return REPLACEMENT;
    }
    for (int k = 1; k <= count; ++k) {
        const size_t at = i + static_cast<size_t>(k);
        if (at >= text.size() || byte(at) < lower || byte(at) > upper) {
            // The lead and the continuations read so far are the bad stretch; the byte that broke
            // the sequence starts the next read.
            i = at;
            return REPLACEMENT;
        }
        lower = 0x80;
        upper = 0xBF;
        cp = (cp << 6) | (byte(at) & 0x3F);
    }
    i += static_cast<size_t>(count) + 1;
    return cp;
}

// How many code points Next reads from `text`.
inline size_t Count(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) Next(text, i);
    return count;
}

// Where the last code point before byte `end` (at most text.size()) begins, as Next would read
// the text from its start; 0 when `end` is 0.
inline size_t PreviousStart(std::string_view text, size_t end) {
    if (end == 0) return 0;
    size_t start = end - 1;
    const size_t limit = end >= 4 ? end - 4 : 0;
    while (start > limit && IsContinuation(text[start])) --start;
    // A byte that is not a continuation always begins a read, so reading on from it shows whether
    // the last character is whole or the last byte stands alone.
    size_t i = start;
    Next(text.substr(0, end), i);
    return i == end ? start : end - 1;
}

}  // namespace Engine::Utf8
