// The pieces the text formatter's files share: numbers as decimal digits and the appenders of each
// kind of argument. Format.cpp reads the items, FormatNumber.cpp and FormatCustom.cpp write numbers,
// FormatTimeSpan.cpp writes time spans; nothing outside them includes this.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Format.h"

namespace Engine::FormatDetail {

// A number as decimal digits: value = 0.d1d2d3... x 10^scale. Digits carry no leading or trailing
// zeros, so zero is empty digits with scale 0. Floating values keep the sign of a zero ("-0.00").
struct DecimalNumber {
    std::string digits;
    int scale = 0;
    bool negative = false;
    bool floating = false;

    char DigitAt(std::size_t index) const { return index < digits.size() ? digits[index] : '0'; }
};

// Keeps `count` leading digits, rounding half away from zero; count <= 0 leaves zero.
void RoundHalfUp(DecimalNumber& number, int count);
// expChar, then a minus (or a plus when positiveSign), then at least minDigits digits.
void AppendExponent(std::string& out, int exponent, char expChar, int minDigits, bool positiveSign);
// `value` in `base` (upper-case letters when `upper`), zero-padded to minDigits.
void AppendIntegerDigits(std::string& out, std::uint64_t value, int base, bool upper, int minDigits);

// Custom numeric patterns: placeholders, point, grouping and scaling commas, percent and per mille,
// exponents, literals and up to three sections. Any text is a valid pattern.
void AppendCustom(std::string& out, DecimalNumber number, std::string_view format);

// Each appends its value as `specifier` says, or sets `error` and returns false.
bool AppendInteger(std::string& out, const FormatArg& arg, std::string_view specifier, std::string& error);
template <std::floating_point F>
bool AppendFloating(std::string& out, F value, std::string_view specifier, std::string& error);
extern template bool AppendFloating<float>(std::string&, float, std::string_view, std::string&);
extern template bool AppendFloating<double>(std::string&, double, std::string_view, std::string&);
bool AppendSpan(std::string& out, TimeSpan span, std::string_view specifier, std::string& error);

}  // namespace Engine::FormatDetail
