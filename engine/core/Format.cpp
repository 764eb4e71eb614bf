#include "engine/core/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace Engine {
namespace {

constexpr int MAX_PRECISION = 99;
// Same limits as .NET: larger indices or widths are typing mistakes, not layouts.
constexpr std::size_t INDEX_LIMIT = 1'000'000;
constexpr int WIDTH_LIMIT = 1'000'000;
// Digits a custom pattern starts from; more would change results that .NET has printed for years.
constexpr int DOUBLE_CUSTOM_DIGITS = 15;
constexpr int FLOAT_CUSTOM_DIGITS = 7;
// The shortest text switches to an exponent beyond this many integer digits.
constexpr int DOUBLE_ROUND_TRIP_DIGITS = 17;
constexpr int FLOAT_ROUND_TRIP_DIGITS = 9;

constexpr std::string_view CURRENCY_SYMBOL = "\xC2\xA4";  // U+00A4, the invariant culture's currency sign
constexpr std::string_view PER_MILLE = "\xE2\x80\xB0";    // U+2030

// A number as decimal digits: value = 0.d1d2d3... x 10^scale. Digits carry no leading or trailing
// zeros, so zero is empty digits with scale 0. Floating values keep the sign of a zero ("-0.00").
struct DecimalNumber {
    std::string digits;
    int scale = 0;
    bool negative = false;
    bool floating = false;

    char DigitAt(std::size_t index) const { return index < digits.size() ? digits[index] : '0'; }
};

void TrimTrailingZeros(DecimalNumber& number) {
    while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
    if (number.digits.empty()) number.scale = 0;
}

// Keeps `count` leading digits, rounding half away from zero; count <= 0 leaves zero.
void RoundHalfUp(DecimalNumber& number, int count) {
    std::string& digits = number.digits;
    if (count < 0) {
        digits.clear();
    } else if (static_cast<std::size_t>(count) < digits.size()) {
        const bool up = digits[static_cast<std::size_t>(count)] >= '5';
        digits.resize(static_cast<std::size_t>(count));
        if (up) {
            while (!digits.empty() && digits.back() == '9') digits.pop_back();
            if (digits.empty()) {
                digits = "1";
                ++number.scale;
            } else {
                ++digits.back();
            }
        }
    }
    TrimTrailingZeros(number);
    if (digits.empty() && !number.floating) number.negative = false;
}

DecimalNumber FromInteger(std::uint64_t magnitude, bool negative) {
    DecimalNumber number;
    number.negative = negative;
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), magnitude);
    if (magnitude != 0) {
        number.digits.assign(buffer, result.ptr);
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
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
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
    number.scale = integerDigits - leadingZeros;
    TrimTrailingZeros(number);
}

enum class Cut { Shortest, Significant, Fraction };

// Exact decimal digits of a float or double: the shortest that reads back, `count` significant
// digits, or `count` digits after the point. The last two round the exact binary value, ties to even.
template <std::floating_point F>
DecimalNumber FromFloating(F value, Cut cut, int count) {
    DecimalNumber number;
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

void AppendRepeated(std::string& out, char ch, int count) {
    if (count > 0) out.append(static_cast<std::size_t>(count), ch);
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
    AppendRepeated(out, '0', minDigits - static_cast<int>(result.ptr - buffer));
    out.append(buffer, result.ptr);
}

// Integer digits (with thousands separators when grouping), then `fractionDigits` after the point.
void AppendFixed(std::string& out, const DecimalNumber& number, int fractionDigits, bool grouping) {
    int position = number.scale;
    std::size_t index = 0;
    if (position > 0) {
        for (int remaining = position; remaining > 0; --remaining) {
            out += number.DigitAt(index++);
            if (grouping && remaining > 1 && (remaining - 1) % 3 == 0) out += ',';
        }
        position = 0;
    } else {
        out += '0';
    }
    if (fractionDigits > 0) {
        out += '.';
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
    const int exponent = number.digits.empty() ? 0 : number.scale - 1;
    AppendExponent(out, exponent, expChar == 'e' ? 'e' : 'E', 3, true);
}

void AppendGeneral(std::string& out, const DecimalNumber& number, int maxDigits, char expChar) {
    int position = number.scale;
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
    int precision = -1;  // -1: the specifier's default
};

enum class SpecifierKind { Standard, Custom, TooPrecise };

// A letter followed by nothing but digits is a standard specifier; anything else is a custom pattern.
SpecifierKind ParseNumericSpecifier(std::string_view specifier, StandardSpecifier& standard) {
    standard = StandardSpecifier{};
    if (specifier.empty()) return SpecifierKind::Standard;
    const char letter = specifier[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return SpecifierKind::Custom;
    for (std::size_t i = 1; i < specifier.size(); ++i) {
        if (specifier[i] < '0' || specifier[i] > '9') return SpecifierKind::Custom;
    }
    int precision = 0;
    for (std::size_t i = 1; i < specifier.size(); ++i) {
        precision = precision * 10 + (specifier[i] - '0');
        if (precision > MAX_PRECISION) return SpecifierKind::TooPrecise;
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
            if (!number.digits.empty()) number.scale += 2;
            RoundHalfUp(number, number.scale + precision);
            if (number.negative) out += '-';
            AppendFixed(out, number, precision, true);
            out += " %";
            break;
        }
        case 'E': {
            if (precision < 0) precision = 6;
            RoundHalfUp(number, precision + 1);
            if (number.negative) out += '-';
            AppendScientific(out, number, precision + 1, specifier.letter);
            break;
        }
        case 'G': {
            RoundHalfUp(number, generalMaxDigits);
            if (number.negative) out += '-';
            AppendGeneral(out, number, generalMaxDigits, specifier.letter);
            break;
        }
        default:
            break;
    }
}

// One section of a custom numeric pattern, as scanned before any output.
struct CustomSection {
    int digitCount = 0;   // '#' and '0' placeholders
    int decimalPos = -1;  // placeholders before the first '.'
    int firstZero = 0x7FFFFFFF;
    int lastZero = 0;
    int thousandPos = -1;
    int thousandCount = 0;
    bool thousandSeparators = false;
    bool scientific = false;
    int scaleAdjust = 0;  // powers of ten from '%', per mille and scaling commas
};

bool IsPerMille(std::string_view format, std::size_t at) { return format.substr(at, PER_MILLE.size()) == PER_MILLE; }

// Start of section 0, 1 or 2 (positive, negative, zero); a missing or empty section falls back to 0.
std::size_t FindSection(std::string_view format, int section) {
    if (section == 0) return 0;
    std::size_t src = 0;
    while (src < format.size()) {
        const char ch = format[src++];
        if (ch == '\'' || ch == '"') {
            while (src < format.size() && format[src++] != ch) {
            }
        } else if (ch == '\\') {
            if (src < format.size()) ++src;
        } else if (ch == ';') {
            if (--section != 0) continue;
            if (src < format.size() && format[src] != ';') return src;
            return 0;
        }
    }
    return 0;
}

CustomSection ScanSection(std::string_view format, std::size_t src) {
    CustomSection info;
    while (src < format.size()) {
        const char ch = format[src++];
        if (ch == ';') break;
        switch (ch) {
            case '#':
                ++info.digitCount;
                break;
            case '0':
                if (info.firstZero == 0x7FFFFFFF) info.firstZero = info.digitCount;
                ++info.digitCount;
                info.lastZero = info.digitCount;
                break;
            case '.':
                if (info.decimalPos < 0) info.decimalPos = info.digitCount;
                break;
            case ',':
                if (info.digitCount > 0 && info.decimalPos < 0) {
                    if (info.thousandPos >= 0) {
                        if (info.thousandPos == info.digitCount) {
                            ++info.thousandCount;
                            break;
                        }
                        info.thousandSeparators = true;
                    }
                    info.thousandPos = info.digitCount;
                    info.thousandCount = 1;
                }
                break;
            case '%':
                info.scaleAdjust += 2;
                break;
            case '\'':
            case '"':
                while (src < format.size() && format[src++] != ch) {
                }
                break;
            case '\\':
                if (src < format.size()) ++src;
                break;
            case 'E':
            case 'e':
                if ((src < format.size() && format[src] == '0') ||
                    (src + 1 < format.size() && (format[src] == '+' || format[src] == '-') && format[src + 1] == '0')) {
                    while (++src < format.size() && format[src] == '0') {
                    }
                    info.scientific = true;
                }
                break;
            default:
                if (IsPerMille(format, src - 1)) {
                    info.scaleAdjust += 3;
                    src += PER_MILLE.size() - 1;
                }
                break;
        }
    }
    if (info.decimalPos < 0) info.decimalPos = info.digitCount;
    if (info.thousandPos >= 0) {
        // Commas right before the point (or the end) scale by thousands instead of grouping.
        if (info.thousandPos == info.decimalPos) {
            info.scaleAdjust -= info.thousandCount * 3;
        } else {
            info.thousandSeparators = true;
        }
    }
    return info;
}

// Custom numeric patterns: placeholders, point, grouping and scaling commas, percent and per mille,
// exponents, literals and up to three sections. Any text is a valid pattern.
void AppendCustom(std::string& out, DecimalNumber number, std::string_view format) {
    std::size_t section = FindSection(format, number.digits.empty() ? 2 : number.negative ? 1 : 0);
    CustomSection info;
    while (true) {
        info = ScanSection(format, section);
        if (!number.digits.empty()) {
            number.scale += info.scaleAdjust;
            const int keep = info.scientific ? info.digitCount : number.scale + info.digitCount - info.decimalPos;
            RoundHalfUp(number, keep);
            if (number.digits.empty()) {
                // Rounded away to zero: the zero section, when there is one, takes over.
                const std::size_t zeroSection = FindSection(format, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            if (!number.floating) number.negative = false;
            number.scale = 0;
        }
        break;
    }

    const int firstZero = info.firstZero < info.decimalPos ? info.decimalPos - info.firstZero : 0;
    const int lastZero = info.lastZero > info.decimalPos ? info.decimalPos - info.lastZero : 0;
    int digitPos;
    int adjust;  // digits beyond (> 0) or short of (< 0) the integer placeholders
    if (info.scientific) {
        digitPos = info.decimalPos;
        adjust = 0;
    } else {
        digitPos = std::max(number.scale, info.decimalPos);
        adjust = number.scale - info.decimalPos;
    }

    // Integer positions after which a separator follows, largest first.
    std::vector<int> separators;
    if (info.thousandSeparators) {
        const int totalDigits = digitPos + std::min(adjust, 0);
        const int shown = std::max(firstZero, totalDigits);
        for (int group = 3; shown > group; group += 3) separators.push_back(group);
    }
    int nextSeparator = static_cast<int>(separators.size()) - 1;
    std::string text;
    auto separatorAfter = [&](int position) {
        if (nextSeparator >= 0 && position > 1 && position == separators[static_cast<std::size_t>(nextSeparator)] + 1) {
            text += ',';
            --nextSeparator;
        }
    };

    if (number.negative && section == 0 && number.scale != 0) text += '-';
    std::size_t digit = 0;
    bool pointWritten = false;
    std::size_t src = section;
    while (src < format.size()) {
        const char ch = format[src++];
        if (ch == ';') break;
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // More integer digits than placeholders: all of them go before the first placeholder.
            for (; adjust > 0; --adjust, --digitPos) {
                text += number.DigitAt(digit++);
                separatorAfter(digitPos);
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char shown = 0;
                if (adjust < 0) {
                    ++adjust;
                    if (digitPos <= firstZero) shown = '0';
                } else if (digit < number.digits.size()) {
                    shown = number.digits[digit++];
                } else if (digitPos > lastZero) {
                    shown = '0';
                }
                if (shown != 0) {
                    text += shown;
                    separatorAfter(digitPos);
                }
                --digitPos;
                break;
            }
            case '.':
                if (digitPos != 0 || pointWritten) break;
                if (lastZero < 0 || (info.decimalPos < info.digitCount && digit < number.digits.size())) {
                    text += '.';
                    pointWritten = true;
                }
                break;
            case '%':
                text += '%';
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (src < format.size() && format[src] != ch) text += format[src++];
                if (src < format.size()) ++src;
                break;
            case '\\':
                if (src < format.size()) text += format[src++];
                break;
            case 'E':
            case 'e': {
                if (!info.scientific) {
                    text += ch;
                    if (src < format.size()) {
                        if (format[src] == '+' || format[src] == '-') text += format[src++];
                        while (src < format.size() && format[src] == '0') text += format[src++];
                    }
                    break;
                }
                bool positiveSign = false;
                int zeros = 0;
                if (src < format.size() && format[src] == '0') {
                    ++zeros;
                } else if (src + 1 < format.size() && format[src] == '+' && format[src + 1] == '0') {
                    positiveSign = true;
                } else if (!(src + 1 < format.size() && format[src] == '-' && format[src + 1] == '0')) {
                    text += ch;
                    break;
                }
                while (++src < format.size() && format[src] == '0') ++zeros;
                const int exponent = number.digits.empty() ? 0 : number.scale - info.decimalPos;
                AppendExponent(text, exponent, ch, std::min(zeros, 10), positiveSign);
                info.scientific = false;
                break;
            }
            default:
                if (IsPerMille(format, src - 1)) {
                    text += PER_MILLE;
                    src += PER_MILLE.size() - 1;
                } else {
                    text += ch;
                }
                break;
        }
    }
    if (number.negative && section == 0 && number.scale == 0 && !text.empty()) text.insert(0, 1, '-');
    out += text;
}

void AppendIntegerDigits(std::string& out, std::uint64_t value, int base, bool upper, int minDigits) {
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
        magnitude = negative ? 0 - static_cast<std::uint64_t>(*value) : static_cast<std::uint64_t>(*value);
        bits = static_cast<std::uint64_t>(*value);
    } else {
        magnitude = std::get<std::uint64_t>(arg.Get());
        bits = magnitude;
    }
    if (arg.IntegerBits() < 64) bits &= (std::uint64_t{1} << arg.IntegerBits()) - 1;

    StandardSpecifier standard;
    switch (ParseNumericSpecifier(specifier, standard)) {
        case SpecifierKind::TooPrecise:
            error = "precision above " + std::to_string(MAX_PRECISION) + " in \"" + std::string(specifier) + "\"";
            return false;
        case SpecifierKind::Custom:
            AppendCustom(out, FromInteger(magnitude, negative), specifier);
            return true;
        case SpecifierKind::Standard:
            break;
    }
    const char letter = Upper(standard.letter);
    if (letter == 'D' || (letter == 'G' && standard.precision < 1)) {
        if (negative) out += '-';
        AppendIntegerDigits(out, magnitude, 10, false, standard.precision);
        return true;
    }
    if (letter == 'X' || letter == 'B') {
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
    if (std::isnan(value)) {
        out += "NaN";
        return true;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    StandardSpecifier standard;
    switch (ParseNumericSpecifier(specifier, standard)) {
        case SpecifierKind::TooPrecise:
            error = "precision above " + std::to_string(MAX_PRECISION) + " in \"" + std::string(specifier) + "\"";
            return false;
        case SpecifierKind::Custom:
            AppendCustom(
                out, FromFloating(value, Cut::Significant, isFloat ? FLOAT_CUSTOM_DIGITS : DOUBLE_CUSTOM_DIGITS), specifier);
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
                const int maxDigits = std::max(static_cast<int>(number.digits.size()),
                                               isFloat ? FLOAT_ROUND_TRIP_DIGITS : DOUBLE_ROUND_TRIP_DIGITS);
                const char general = (standard.letter == 'r' || standard.letter == 'g') ? 'g' : 'G';
                AppendStandard(out, std::move(number), StandardSpecifier{general, -1}, maxDigits);
            } else {
                AppendStandard(out, FromFloating(value, Cut::Significant, precision), standard, precision);
            }
            return true;
        case 'E': {
            const int fractionDigits = precision < 0 ? 6 : precision;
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

// --- Time spans -------------------------------------------------------------------------------------

struct SpanParts {
    bool negative = false;
    std::uint64_t days = 0;
    std::uint64_t hours = 0;
    std::uint64_t minutes = 0;
    std::uint64_t seconds = 0;
    std::uint64_t fraction = 0;  // ticks below one second
};

SpanParts SplitSpan(TimeSpan span) {
    SpanParts parts;
    parts.negative = span.Ticks < 0;
    const std::uint64_t ticks =
        parts.negative ? 0 - static_cast<std::uint64_t>(span.Ticks) : static_cast<std::uint64_t>(span.Ticks);
    const auto perDay = static_cast<std::uint64_t>(TimeSpan::TICKS_PER_DAY);
    const auto perSecond = static_cast<std::uint64_t>(TimeSpan::TICKS_PER_SECOND);
    parts.days = ticks / perDay;
    const std::uint64_t time = ticks % perDay;
    parts.hours = time / static_cast<std::uint64_t>(TimeSpan::TICKS_PER_HOUR);
    parts.minutes = time / static_cast<std::uint64_t>(TimeSpan::TICKS_PER_MINUTE) % 60;
    parts.seconds = time / perSecond % 60;
    parts.fraction = time % perSecond;
    return parts;
}

void AppendPadded(std::string& out, std::uint64_t value, int minDigits) {
    AppendIntegerDigits(out, value, 10, false, minDigits);
}

// c: [-][d.]hh:mm:ss[.fffffff]   g: [-][d:]h:mm:ss[.FFFFFFF]   G: [-]d:hh:mm:ss.fffffff
void AppendStandardSpan(std::string& out, TimeSpan span, char letter) {
    const SpanParts parts = SplitSpan(span);
    if (parts.negative) out += '-';
    if (letter == 'G') {
        AppendPadded(out, parts.days, 1);
        out += ':';
    } else if (parts.days != 0) {
        AppendPadded(out, parts.days, 1);
        out += letter == 'g' ? ':' : '.';
    }
    AppendPadded(out, parts.hours, letter == 'g' ? 1 : 2);
    out += ':';
    AppendPadded(out, parts.minutes, 2);
    out += ':';
    AppendPadded(out, parts.seconds, 2);
    if (letter != 'G' && parts.fraction == 0) return;
    std::uint64_t fraction = parts.fraction;
    int digits = 7;
    if (letter == 'g') {
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
    }
    out += '.';
    AppendPadded(out, fraction, digits);
}

std::size_t RunLength(std::string_view format, std::size_t at) {
    std::size_t end = at;
    while (end < format.size() && format[end] == format[at]) ++end;
    return end - at;
}

bool AppendCustomSpan(std::string& out, const SpanParts& parts, std::string_view format, std::string& error) {
    std::size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        std::size_t length = 1;
        switch (ch) {
            case 'h':
            case 'm':
            case 's': {
                length = RunLength(format, i);
                if (length > 2) {
                    error = std::string(length, ch) + " is too long (at most " + std::string(2, ch) + ")";
                    return false;
                }
                const std::uint64_t value = ch == 'h' ? parts.hours : ch == 'm' ? parts.minutes : parts.seconds;
                AppendPadded(out, value, static_cast<int>(length));
                break;
            }
            case 'd':
                length = RunLength(format, i);
                if (length > 8) {
                    error = "more than eight d";
                    return false;
                }
                AppendPadded(out, parts.days, static_cast<int>(length));
                break;
            case 'f':
            case 'F': {
                length = RunLength(format, i);
                if (length > 7) {
                    error = "more than seven " + std::string(1, ch);
                    return false;
                }
                std::uint64_t value = parts.fraction;
                for (std::size_t k = length; k < 7; ++k) value /= 10;
                int digits = static_cast<int>(length);
                if (ch == 'F') {
                    while (digits > 0 && value % 10 == 0) {
                        value /= 10;
                        --digits;
                    }
                    if (digits == 0) break;
                }
                AppendPadded(out, value, digits);
                break;
            }
            case '\'':
            case '"': {
                const std::size_t close = format.find(ch, i + 1);
                if (close == std::string_view::npos) {
                    error = "unclosed quote";
                    return false;
                }
                out.append(format.substr(i + 1, close - i - 1));
                length = close - i + 1;
                break;
            }
            case '%':
                // Marks a single specifier as custom ("%h"); it formats just the next character.
                if (i + 1 >= format.size() || format[i + 1] == '%') {
                    error = "'%' must be followed by one specifier";
                    return false;
                }
                if (!AppendCustomSpan(out, parts, format.substr(i + 1, 1), error)) return false;
                length = 2;
                break;
            case '\\':
                if (i + 1 >= format.size()) {
                    error = "'\\' at the end";
                    return false;
                }
                out += format[i + 1];
                length = 2;
                break;
            default:
                error = std::string("'") + ch + "' is not a time span specifier (write literals as \\" + ch +
                        " or in quotes)";
                return false;
        }
        i += length;
    }
    return true;
}

bool AppendSpan(std::string& out, TimeSpan span, std::string_view specifier, std::string& error) {
    if (specifier.empty()) {
        AppendStandardSpan(out, span, 'c');
        return true;
    }
    if (specifier.size() == 1) {
        switch (specifier[0]) {
            case 'c':
            case 't':
            case 'T':
                AppendStandardSpan(out, span, 'c');
                return true;
            case 'g':
            case 'G':
                AppendStandardSpan(out, span, specifier[0]);
                return true;
            default:
                error = "\"" + std::string(specifier) + "\" is not a time span format (a single specifier needs '%')";
                return false;
        }
    }
    std::string text;
    if (!AppendCustomSpan(text, SplitSpan(span), specifier, error)) {
        error = "time span format \"" + std::string(specifier) + "\": " + error;
        return false;
    }
    out += text;
    return true;
}

bool AppendValue(std::string& out, const FormatArg& arg, std::string_view specifier, std::string& error) {
    const std::size_t start = out.size();
    bool ok = true;
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::same_as<T, std::int64_t> || std::same_as<T, std::uint64_t>) {
                ok = AppendInteger(out, arg, specifier, error);
            } else if constexpr (std::same_as<T, float> || std::same_as<T, double>) {
                ok = AppendFloating(out, value, specifier, error);
            } else if constexpr (std::same_as<T, bool>) {
                out += value ? "True" : "False";
            } else if constexpr (std::same_as<T, char>) {
                out += value;
            } else if constexpr (std::same_as<T, std::string_view>) {
                out += value;
            } else if constexpr (std::same_as<T, TimeSpan>) {
                ok = AppendSpan(out, value, specifier, error);
            }
        },
        arg.Get());
    if (!ok) out.resize(start);
    return ok;
}

struct FormatItem {
    std::size_t index = 0;
    int width = 0;
    bool leftAlign = false;
    std::string_view specifier;
};

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Reads "index[,alignment][:specifier]}" from just after the opening brace.
bool ParseItem(std::string_view format, std::size_t& pos, FormatItem& item, std::string& error) {
    const std::size_t opening = pos - 1;
    auto fail = [&](const std::string& what) {
        error = what + " in the item at offset " + std::to_string(opening);
        return false;
    };
    auto skipSpaces = [&] {
        while (pos < format.size() && format[pos] == ' ') ++pos;
    };
    if (pos >= format.size() || !IsDigit(format[pos])) return fail("expected an argument index after '{'");
    while (pos < format.size() && IsDigit(format[pos])) {
        item.index = item.index * 10 + static_cast<std::size_t>(format[pos++] - '0');
        if (item.index >= INDEX_LIMIT) return fail("argument index too large");
    }
    skipSpaces();
    if (pos < format.size() && format[pos] == ',') {
        ++pos;
        skipSpaces();
        if (pos < format.size() && format[pos] == '-') {
            item.leftAlign = true;
            ++pos;
        }
        if (pos >= format.size() || !IsDigit(format[pos])) return fail("expected an alignment width after ','");
        while (pos < format.size() && IsDigit(format[pos])) {
            item.width = item.width * 10 + (format[pos++] - '0');
            if (item.width >= WIDTH_LIMIT) return fail("alignment too large");
        }
        skipSpaces();
    }
    if (pos < format.size() && format[pos] == ':') {
        const std::size_t start = ++pos;
        while (pos < format.size() && format[pos] != '}') {
            if (format[pos] == '{') return fail("'{' inside a format specifier");
            ++pos;
        }
        item.specifier = format.substr(start, pos - start);
    }
    if (pos >= format.size()) return fail("unclosed '{'");
    if (format[pos] != '}') return fail(std::string("unexpected '") + format[pos] + "'");
    ++pos;
    return true;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    const double ticks = std::round(seconds * static_cast<double>(TICKS_PER_SECOND));
    if (std::isnan(ticks)) return TimeSpan{};
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double LIMIT = 9223372036854775808.0;
    if (ticks >= LIMIT) return TimeSpan{std::numeric_limits<std::int64_t>::max()};
    if (ticks < -LIMIT) return TimeSpan{std::numeric_limits<std::int64_t>::min()};
    return TimeSpan{static_cast<std::int64_t>(ticks)};
}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return FromSeconds(milliseconds / 1000.0); }

std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    std::string error;
    std::size_t pos = 0;
    while (pos < format.size() && error.empty()) {
        const std::size_t brace = format.find_first_of("{}", pos);
        if (brace == std::string_view::npos) {
            out.append(format.substr(pos));
            break;
        }
        out.append(format.substr(pos, brace - pos));
        pos = brace + 1;
        const char ch = format[brace];
        if (pos < format.size() && format[pos] == ch) {
            out += ch;
            ++pos;
            continue;
        }
        if (ch == '}') {
            error = "unmatched '}' at offset " + std::to_string(brace) + " (write \"}}\" for a brace)";
            break;
        }
        FormatItem item;
        if (!ParseItem(format, pos, item, error)) break;
        if (item.index >= args.size()) {
            error = "argument index " + std::to_string(item.index) + " with " + std::to_string(args.size()) +
                    " argument" + (args.size() == 1 ? "" : "s");
            break;
        }
        const std::size_t start = out.size();
        if (!AppendValue(out, args[item.index], item.specifier, error)) break;
        const std::size_t length = Utf8::Count(std::string_view(out).substr(start));
        if (static_cast<std::size_t>(item.width) > length) {
            const std::size_t padding = static_cast<std::size_t>(item.width) - length;
            if (item.leftAlign) {
                out.append(padding, ' ');
            } else {
                out.insert(start, padding, ' ');
            }
        }
    }
    if (!error.empty()) {
        Log::Error("Format: " + error + " in \"" + std::string(format) + "\"");
        return std::string(format);
    }
    return out;
}

std::string ToString(const FormatArg& value, std::string_view specifier) {
    std::string out;
    std::string error;
    if (AppendValue(out, value, specifier, error)) return out;
    Log::Error("Format: " + error);
    out.clear();
    AppendValue(out, value, {}, error);
    return out;
}

}  // namespace Engine
