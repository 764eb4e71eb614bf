/*
 * Turns integers and floating-point values into text, mostly through one decimal form: a sign,
 * significant digits without trailing zeros, and a scale that places the point, so the value is
 * 0.digits times ten to the scale. AppendInteger and AppendFloating parse the specifier first,
 * because it decides how many digits a floating value is cut to, then pass the number to
 * AppendStandard or AppendCustom. Floating values are rounded by to_chars from their exact binary
 * value, while integers are rounded on their decimal digits by RoundHalfUp. Integer D, X, B and
 * plain G skip the decimal form and print straight from the bits or magnitude.
 */
#include "engine/core/internal/FormatParts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

namespace Engine::FormatDetail {
namespace {

// FromFloating's buffer depends on this limit: P99 asks for 101 fraction digits, which with 309
// integer digits and the point makes 411 of its 512 characters.
constexpr int MAX_PRECISION = 99;
// Digits a custom pattern starts from; more would change results that .NET has printed for years.
constexpr int DOUBLE_CUSTOM_DIGITS = 15;
constexpr int FLOAT_CUSTOM_DIGITS = 7;
// The shortest text switches to an exponent beyond this many integer digits.
constexpr int DOUBLE_ROUND_TRIP_DIGITS = 17;
// Nine digits for a float and seventeen for a double are enough to identify any value.
// AppendFloating uses them as a floor, so the double 1e16 (scale 17) prints in full and 1e17
// (scale 18) prints as "1E+17".
constexpr int FLOAT_ROUND_TRIP_DIGITS = 9;

constexpr std::string_view CURRENCY_SYMBOL = "\xC2\xA4";  // U+00A4, the invariant culture's currency sign

// Dropping trailing zeros leaves the value unchanged because scale fixes the point: 100 is "1"
// with scale 3. The writers rely on DigitAt to supply the zeros again.
void TrimTrailingZeros(DecimalNumber& number) {
    while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
    // Zero has a single form, no digits and scale 0, and the rest of the code recognises it by the
    // empty digits.
    if (number.digits.empty()) number.scale = 0;
}

DecimalNumber FromInteger(std::uint64_t magnitude, bool negative) {
    DecimalNumber number;
    number.negative = negative;
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), magnitude);
    if (magnitude != 0) {
        number.digits.assign(buffer, result.ptr);
        // Scale must be taken before trimming: 1200 has four integer digits, although only "12"
        // remains afterwards.
        number.scale = static_cast<int>(number.digits.size());
        TrimTrailingZeros(number);
    }
    return number;
}

// Reads to_chars' scientific output ("1.2345e+03", "5e-324") of a positive value.
void ReadScientific(std::string_view text, DecimalNumber& number) {
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') number.digits += text[i];
    }
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so only the plus is skipped.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    // The exponent counts from after the first digit and scale from before it: "1.2345e+03"
    // becomes "12345" with scale 4.
    number.scale = exponent + 1;
    TrimTrailingZeros(number);
}

// Reads to_chars' fixed output ("123.4500", "0.0012") of a positive value.
void ReadFixed(std::string_view text, DecimalNumber& number) {
    const std::size_t point = text.find('.');
    const int integerDigits = static_cast<int>(point == std::string_view::npos ? text.size() : point);
    int leadingZeros = 0;
    bool seenNonZero = false;
    for (char ch : text) {
        if (ch == '.') continue;
        if (!seenNonZero && ch == '0') {
            ++leadingZeros;
            continue;
        }
        seenNonZero = true;
        number.digits += ch;
    }
    // The zero before the point counts as a leading zero too: "0.0012" has one integer digit and
    // three leading zeros, so scale is -2 and the digits are "12".
    number.scale = integerDigits - leadingZeros;
    TrimTrailingZeros(number);
}

// Shortest serves R and G without a precision, Significant serves E, G with a precision and custom
// patterns, and Fraction serves C, F, N and P.
enum class Cut { Shortest, Significant, Fraction };

// Exact decimal digits of a float or double: the shortest that reads back, `count` significant
// digits, or `count` digits after the point. The last two round the exact binary value, ties to even.
template <std::floating_point F>
DecimalNumber FromFloating(F value, Cut cut, int count) {
    DecimalNumber number;
    // signbit also catches negative zero, which a comparison with 0 would miss; -0.0 therefore
    // prints as "-0".
    number.negative = std::signbit(value);
    number.floating = true;
    const F magnitude = std::fabs(value);
    if (magnitude == 0) return number;
    // Wide enough for the integer digits of the largest double plus 99 fraction digits.
    char buffer[512];
    std::to_chars_result result{};
    switch (cut) {
        case Cut::Shortest:
            result = std::to_chars(buffer, buffer + sizeof(buffer), magnitude, std::chars_format::scientific);
            break;
        case Cut::Significant:
            // Scientific precision counts only the digits after the point, hence count - 1; count
            // must be at least 1.
            result =
                std::to_chars(buffer, buffer + sizeof(buffer), magnitude, std::chars_format::scientific, count - 1);
            break;
        case Cut::Fraction:
            result = std::to_chars(buffer, buffer + sizeof(buffer), magnitude, std::chars_format::fixed, count);
            break;
    }
    if (result.ec != std::errc()) return number;
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    if (cut == Cut::Fraction) {
        ReadFixed(text, number);
    } else {
        ReadScientific(text, number);
    }
    return number;
}

// A zero or negative count writes nothing, so callers can pass a width minus a length without
// checking it.
void AppendRepeated(std::string& out, char ch, int count) {
    if (count > 0) out.append(static_cast<std::size_t>(count), ch);
}

// Integer digits (with thousands separators when grouping), then `fractionDigits` after the point.
void AppendFixed(std::string& out, const DecimalNumber& number, int fractionDigits, bool grouping) {
    // The number must already be rounded to fractionDigits, because digits beyond them are simply
    // not written.
    int position = number.scale;
    std::size_t index = 0;
    if (position > 0) {
        for (int remaining = position; remaining > 0; --remaining) {
            out += number.DigitAt(index++);
            // A comma follows when a multiple of three digits is still to come: for 1234567 that
            // is after the 1 (six left) and the 4 (three left). The test for remaining > 1 keeps
            // one from following the units digit.
            if (grouping && remaining > 1 && (remaining - 1) % 3 == 0) out += ',';
        }
        position = 0;
    } else {
        out += '0';
    }
    if (fractionDigits > 0) {
        out += '.';
        // A negative scale means zeros between the point and the first digit: 0.001 is "1" with
        // scale -2, so two zeros are written and then the 1.
        if (position < 0) {
            const int zeros = std::min(-position, fractionDigits);
            AppendRepeated(out, '0', zeros);
            fractionDigits -= zeros;
        }
        for (; fractionDigits > 0; --fractionDigits) out += number.DigitAt(index++);
    }
}

void AppendScientific(std::string& out, const DecimalNumber& number, int significantDigits, char expChar) {
    out += number.DigitAt(0);
    if (significantDigits != 1) out += '.';
    for (int i = 1; i < significantDigits; ++i) out += number.DigitAt(static_cast<std::size_t>(i));
    // One digit stands before the point, so 12300 with scale 5 has exponent 4. Zero is given
    // exponent 0, since its scale would yield -1.
    const int exponent = number.digits.empty() ? 0 : number.scale - 1;
    AppendExponent(out, exponent, expChar == 'e' ? 'e' : 'E', 3, true);
}

void AppendGeneral(std::string& out, const DecimalNumber& number, int maxDigits, char expChar) {
    int position = number.scale;
    // Small values stay in plain notation down to scale -3: 0.00012 prints as is, while 0.000012
    // has scale -4 and becomes "1.2E-05". Large ones switch once their integer digits exceed
    // maxDigits, so 123 with G2 gives "1.2E+02".
    const bool scientific = position > maxDigits || position < -3;
    if (scientific) position = 1;
    std::size_t index = 0;
    if (position > 0) {
        for (; position > 0; --position) out += number.DigitAt(index++);
    } else {
        out += '0';
    }
    if (index < number.digits.size() || position < 0) {
        out += '.';
        AppendRepeated(out, '0', -position);
        out.append(number.digits, std::min(index, number.digits.size()));
    }
    if (scientific) AppendExponent(out, number.scale - 1, expChar == 'g' ? 'e' : 'E', 2, true);
}

struct StandardSpecifier {
    char letter = 'G';
    // Kept apart from 0, because F0 asks for no fraction while F alone means two digits.
    int precision = -1;  // -1: the specifier's default
};

enum class SpecifierKind { Standard, Custom, TooPrecise };

// A letter followed by nothing but digits is a standard specifier; anything else is a custom pattern.
// A precision above the limit sets `error`.
SpecifierKind ParseNumericSpecifier(std::string_view specifier, StandardSpecifier& standard, std::string& error) {
    standard = StandardSpecifier{};
    if (specifier.empty()) return SpecifierKind::Standard;
    const char letter = specifier[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return SpecifierKind::Custom;
    // The whole text is checked before the precision is read, so "F100x" is a custom pattern while
    // "F100" is refused as too precise. A lone unknown letter still counts as standard, and the
    // callers reject it.
    for (std::size_t i = 1; i < specifier.size(); ++i) {
        if (specifier[i] < '0' || specifier[i] > '9') return SpecifierKind::Custom;
    }
    int precision = 0;
    for (std::size_t i = 1; i < specifier.size(); ++i) {
        precision = precision * 10 + (specifier[i] - '0');
        // Testing at each digit keeps precision at or below 999 before it returns, so a long run
        // of digits cannot overflow the int.
        if (precision > MAX_PRECISION) {
            error = "precision above " + std::to_string(MAX_PRECISION) + " in \"" + std::string(specifier) + "\"";
            return SpecifierKind::TooPrecise;
        }
    }
    standard.letter = letter;
    standard.precision = specifier.size() > 1 ? precision : -1;
    return SpecifierKind::Standard;
}

char Upper(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

// C, E, F, G (with a precision), N and P on digits made for them; integers are rounded here, floating
// values arrive already cut to the right number of digits.
void AppendStandard(std::string& out, DecimalNumber number, StandardSpecifier specifier, int generalMaxDigits) {
    const char letter = Upper(specifier.letter);
    int precision = specifier.precision;
    switch (letter) {
        case 'C':
        case 'F':
        case 'N': {
            if (precision < 0) precision = 2;
            // Scale plus precision is the number of leading digits up to the last place shown:
            // 12.3 has scale 2, so one fraction digit makes the count 3.
            RoundHalfUp(number, number.scale + precision);
            if (letter == 'C') {
                if (number.negative) out += '(';
                out += CURRENCY_SYMBOL;
                AppendFixed(out, number, precision, true);
                if (number.negative) out += ')';
            } else {
                if (number.negative) out += '-';
                AppendFixed(out, number, precision, letter == 'N');
            }
            break;
        }
        case 'P': {
            if (precision < 0) precision = 2;
            // Multiplies by 100 by moving the point: 0.256 goes from scale 0 to 2 and prints
            // "25.60 %". Zero must keep scale 0, or AppendFixed would write two integer zeros.
            if (!number.digits.empty()) number.scale += 2;
            RoundHalfUp(number, number.scale + precision);
            if (number.negative) out += '-';
            AppendFixed(out, number, precision, true);
            out += " %";
            break;
        }
        case 'E': {
            if (precision < 0) precision = 6;
            // One digit before the point plus the precision: the integer 12345 with E2 keeps "123"
            // and prints "1.23E+004".
            RoundHalfUp(number, precision + 1);
            if (number.negative) out += '-';
            AppendScientific(out, number, precision + 1, specifier.letter);
            break;
        }
        case 'G': {
            // Only this case reads generalMaxDigits, which is why callers using other letters may
            // pass 0 or -1.
            RoundHalfUp(number, generalMaxDigits);
            if (number.negative) out += '-';
            AppendGeneral(out, number, generalMaxDigits, specifier.letter);
            break;
        }
        default:
            break;
    }
}

}  // namespace

void RoundHalfUp(DecimalNumber& number, int count) {
    std::string& digits = number.digits;
    if (count < 0) {
        digits.clear();
    } else if (static_cast<std::size_t>(count) < digits.size()) {
        const bool up = digits[static_cast<std::size_t>(count)] >= '5';
        digits.resize(static_cast<std::size_t>(count));
        if (up) {
            while (!digits.empty() && digits.back() == '9') digits.pop_back();
            // Nines turn to zeros and are dropped while the carry moves left: "1996" cut to three
            // digits becomes "2" with the same scale. If all were nines, as in 9.996 to three
            // digits, the result is "1" one scale higher, 10.
            if (digits.empty()) {
                digits = "1";
                ++number.scale;
            } else {
                ++digits.back();
            }
        }
    }
    TrimTrailingZeros(number);
    // An integer that becomes zero loses its sign, but a floating value keeps it, so -0.001 with
    // F2 prints "-0.00".
    if (digits.empty() && !number.floating) number.negative = false;
}

void AppendExponent(std::string& out, int exponent, char expChar, int minDigits, bool positiveSign) {
    out += expChar;
    if (exponent < 0) {
        out += '-';
    } else if (positiveSign) {
        out += '+';
    }
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), std::abs(exponent));
    // Pads the magnitude only, as the sign is already out: exponent 4 with three digits and a
    // positive sign gives "E+004".
    AppendRepeated(out, '0', minDigits - static_cast<int>(result.ptr - buffer));
    out.append(buffer, result.ptr);
}

void AppendIntegerDigits(std::string& out, std::uint64_t value, int base, bool upper, int minDigits) {
    // Exactly enough for a 64-bit value in base 2; to_chars adds no terminator.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, base);
    if (upper) {
        for (char* p = buffer; p != result.ptr; ++p) *p = Upper(*p);
    }
    AppendRepeated(out, '0', minDigits - static_cast<int>(result.ptr - buffer));
    out.append(buffer, result.ptr);
}

bool AppendInteger(std::string& out, const FormatArg& arg, std::string_view specifier, std::string& error) {
    std::uint64_t magnitude;
    bool negative = false;
    std::uint64_t bits;  // two's complement at the type's own width, for X and B
    if (const auto* value = std::get_if<std::int64_t>(&arg.Get())) {
        negative = *value < 0;
        // Negates in unsigned arithmetic, because the smallest int64 has no positive counterpart
        // in its own type.
        magnitude = negative ? 0 - static_cast<std::uint64_t>(*value) : static_cast<std::uint64_t>(*value);
        bits = static_cast<std::uint64_t>(*value);
    } else {
        magnitude = std::get<std::uint64_t>(arg.Get());
        bits = magnitude;
    }
    // Removes the sign extension from widening, so an 8-bit -1 prints "FF" in hexadecimal. The
    // guard is needed because shifting a 64-bit value by 64 is undefined.
    if (arg.IntegerBits() < 64) bits &= (std::uint64_t{1} << arg.IntegerBits()) - 1;

    StandardSpecifier standard;
    switch (ParseNumericSpecifier(specifier, standard, error)) {
        case SpecifierKind::TooPrecise:
            return false;
        case SpecifierKind::Custom:
            AppendCustom(out, FromInteger(magnitude, negative), specifier);
            return true;
        case SpecifierKind::Standard:
            break;
    }
    const char letter = Upper(standard.letter);
    // Precision is a minimum digit count for D, and the sign is not part of it: -5 with D3 gives
    // "-005". G with a precision of 1 or more means rounding, so it goes on to AppendStandard.
    if (letter == 'D' || (letter == 'G' && standard.precision < 1)) {
        if (negative) out += '-';
        AppendIntegerDigits(out, magnitude, 10, false, standard.precision);
        return true;
    }
    if (letter == 'X' || letter == 'B') {
        // The letter's case picks the case of the hexadecimal digits. No minus is written, since
        // the bits already carry the sign.
        AppendIntegerDigits(out, bits, letter == 'X' ? 16 : 2, standard.letter == 'X', standard.precision);
        return true;
    }
    if (letter == 'C' || letter == 'E' || letter == 'F' || letter == 'G' || letter == 'N' || letter == 'P') {
        AppendStandard(out, FromInteger(magnitude, negative), standard, standard.precision);
        return true;
    }
    error = "\"" + std::string(specifier) + "\" is not a format for an integer";
    return false;
}

template <std::floating_point F>
bool AppendFloating(std::string& out, F value, std::string_view specifier, std::string& error) {
    constexpr bool isFloat = std::same_as<F, float>;
    // NaN and infinities are settled before the specifier is parsed, so they print the same even
    // with one that would be refused, and FromFloating sees only finite values.
    if (std::isnan(value)) {
        out += "NaN";
        return true;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    StandardSpecifier standard;
    switch (ParseNumericSpecifier(specifier, standard, error)) {
        case SpecifierKind::TooPrecise:
            return false;
        case SpecifierKind::Custom:
            AppendCustom(out,
                         FromFloating(value, Cut::Significant, isFloat ? FLOAT_CUSTOM_DIGITS : DOUBLE_CUSTOM_DIGITS),
                         specifier);
            return true;
        case SpecifierKind::Standard:
            break;
    }
    const int precision = standard.precision;
    switch (Upper(standard.letter)) {
        case 'R':
        case 'G':
            if (Upper(standard.letter) == 'R' || precision < 1) {
                DecimalNumber number = FromFloating(value, Cut::Shortest, 0);
                // The limit is never below the digit count, so the rounding in AppendStandard
                // cannot drop a digit needed to read the value back.
                const int maxDigits = std::max(static_cast<int>(number.digits.size()),
                                               isFloat ? FLOAT_ROUND_TRIP_DIGITS : DOUBLE_ROUND_TRIP_DIGITS);
                // R is written as G, keeping the letter's case because AppendGeneral derives 'e'
                // or 'E' from it.
                const char general = (standard.letter == 'r' || standard.letter == 'g') ? 'g' : 'G';
                AppendStandard(out, std::move(number), StandardSpecifier{general, -1}, maxDigits);
            } else {
                AppendStandard(out, FromFloating(value, Cut::Significant, precision), standard, precision);
            }
            return true;
        case 'E': {
            const int fractionDigits = precision < 0 ? 6 : precision;
            // The cut must match the count AppendStandard rounds to, so the default of 6 is
            // applied here as well as there. With both equal, the second rounding finds nothing to
            // remove and the tie-to-even result stands.
            AppendStandard(out, FromFloating(value, Cut::Significant, fractionDigits + 1), standard, 0);
            return true;
        }
        case 'C':
        case 'F':
        case 'N': {
            const int fractionDigits = precision < 0 ? 2 : precision;
            AppendStandard(out, FromFloating(value, Cut::Fraction, fractionDigits), standard, 0);
            return true;
        }
        case 'P': {
            // The percentage is the value times 100, so two more fraction digits of the value itself.
            const int fractionDigits = precision < 0 ? 2 : precision;
            AppendStandard(out, FromFloating(value, Cut::Fraction, fractionDigits + 2), standard, 0);
            return true;
        }
        default:
            error = "\"" + std::string(specifier) + "\" is not a format for a floating-point number";
            return false;
    }
}

// The template body is in this source file, so these instantiations provide the two versions that
// AppendValue links against.
template bool AppendFloating<float>(std::string&, float, std::string_view, std::string&);
template bool AppendFloating<double>(std::string&, double, std::string_view, std::string&);

}  // namespace Engine::FormatDetail
