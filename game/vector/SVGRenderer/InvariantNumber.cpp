/*
 * Turns picture text into floats in two stages: TryParse checks the shape by hand and tidies the
 * numeral, then TryConvert lets std::from_chars, which ignores the locale, do the conversion.
 * TryParseWithoutUnits strips units and joins the same path. An output value is written on success
 * alone, so after a failed read the caller's variable keeps what it held.
 */
#include "game/vector/SVGRenderer/InvariantNumber.h"

#include <charconv>
#include <string>
#include <system_error>

#include "game/vector/SVGRenderer/SVGText.h"

namespace PlimbeStudios::SVGRenderer {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether an out-of-range numeral is below float range (it then reads as zero) rather than above.
// Works on the decimal magnitude: the numeral is 0.d1d2... times ten to the magnitude.
bool IsTooSmall(std::string_view numeral) {
    // For "0.001e-40" the two zeros after the point give magnitude -2, and the exponent brings it
    // to -42: too small. For "123e40" it is 3 + 40 = 43: too large.
    long long magnitude = 0;
    bool significant = false;
    bool afterPoint = false;
    std::size_t i = numeral.empty() || numeral.front() != '-' ? 0 : 1;
    for (; i < numeral.size(); ++i) {
        char c = numeral[i];
        if (c == '.') {
            afterPoint = true;
        } else if (!IsDigit(c)) {
            break;
        } else if (significant) {
            if (!afterPoint) ++magnitude;
        } else if (c != '0') {
            significant = true;
            // The first non-zero digit before the point sets the magnitude to 1 and each later one
            // there adds 1, so leading zeros do not count.
            if (!afterPoint) magnitude = 1;
        } else if (afterPoint) {
            --magnitude;
        }
    }
    // With no digit other than zero the value is zero whatever the exponent says.
    if (!significant) return true;
    long long exponent = 0;
    if (i < numeral.size() && (numeral[i] == 'e' || numeral[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < numeral.size() && (numeral[i] == '+' || numeral[i] == '-')) negative = numeral[i++] == '-';
        for (; i < numeral.size() && IsDigit(numeral[i]); ++i) {
            // Saturate: an exponent this large is out of range either way.
            if (exponent < 1000000) exponent = exponent * 10 + (numeral[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    // The sign is enough because the numeral is already known to be out of float range, far from 1
    // on one side or the other. For an ordinary number such as 0.05 the answer would mean nothing.
    return magnitude + exponent <= 0;
}

}  // namespace

bool InvariantNumber::TryConvert(std::string_view numeral, float& value) {
    float parsed = 0.0f;
    auto [end, error] = std::from_chars(numeral.data(), numeral.data() + numeral.size(), parsed);
    // Refuses trailing text. On a range error from_chars still reports the end of the whole
    // numeral, so the check holds for that case too.
    if (end != numeral.data() + numeral.size()) return false;
    if (error == std::errc::result_out_of_range) {
        if (!IsTooSmall(numeral)) return false;
        // from_chars leaves parsed unchanged on a range error, so the zero is set here and keeps
        // its sign: "-1e-60" reads as -0.0.
        parsed = (!numeral.empty() && numeral.front() == '-') ? -0.0f : 0.0f;
    } else if (error != std::errc()) {
        return false;
    }
    value = parsed;
    return true;
}

bool InvariantNumber::TryParse(std::string_view text, float& value) {
    text = SVGText::Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Check the shape first: the converter alone would also take "inf", "nan" and hexadecimal.
    std::size_t i = 0;
    // Counts digits on both sides of the point together, so ".5" and "5." pass while a lone "."
    // fails.
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
        // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused, not read
        // as 1.
        if (exponentDigits == 0) return false;
    }
    if (i != text.size()) return false;
    // from_chars takes neither "+" nor "5.", so hand it the numeral it does take.
    std::string numeral;
    numeral.reserve(text.size() + 2);
    if (negative) numeral += '-';
    numeral.append(text);
    std::size_t point = numeral.find('.');
    // Drops a point that no digit follows: "5." becomes "5" and "5.e3" becomes "5e3", while ".5"
    // keeps its point.
    if (point != std::string::npos && (point + 1 == numeral.size() || !IsDigit(numeral[point + 1]))) {
        numeral.erase(point, 1);
    }
    return TryConvert(numeral, value);
}

// Units are matched in lower case and wherever they stand, so "12.5px" reads as 12.5. Any other
// unit stays in the text and makes TryParse refuse it, as with "2em" or "12PX".
bool InvariantNumber::TryParseWithoutUnits(std::string_view text, float& value) {
    std::string stripped(text);
    for (const char* unit : {"pt", "px"}) {
        std::string kept;
        kept.reserve(stripped.size());
        for (std::size_t i = 0; i < stripped.size();) {
            // At the last character compare looks at just the one that is left, so it cannot match
            // or run past the end.
            if (stripped.compare(i, 2, unit) == 0) {
                i += 2;
            } else {
                kept += stripped[i++];
            }
        }
        stripped = std::move(kept);
    }
    return TryParse(stripped, value);
}

}  // namespace PlimbeStudios::SVGRenderer
