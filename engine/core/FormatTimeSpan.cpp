/*
 * Turns seconds into a saturating 64-bit tick count and writes tick counts as text. AppendSpan
 * picks the path: an empty or one-letter specifier goes to AppendStandardSpan, a longer one to
 * AppendCustomSpan, which walks the format one run of equal letters, quoted text or escape at a
 * time. Both work from the unsigned fields that SplitSpan produces. A bad format comes back as
 * false with a message in error.
 */
#include "engine/core/internal/FormatParts.h"

#include <cmath>
#include <limits>

namespace Engine {

TimeSpan TimeSpan::FromSeconds(double seconds) {
    // Rounds to the nearest tick; a product landing just under a whole tick would lose it in a
    // plain cast.
    const double ticks = std::round(seconds * static_cast<double>(TICKS_PER_SECOND));
    // NaN has to go first: it fails both range comparisons below, and casting it to an integer is
    // undefined.
    if (std::isnan(ticks)) return TimeSpan{};
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double LIMIT = 9223372036854775808.0;
    if (ticks >= LIMIT) return TimeSpan{std::numeric_limits<std::int64_t>::max()};
    // -2^63 itself fits in an int64, so this test is strict where the upper one is not.
    if (ticks < -LIMIT) return TimeSpan{std::numeric_limits<std::int64_t>::min()};
    return TimeSpan{static_cast<std::int64_t>(ticks)};
}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return FromSeconds(milliseconds / 1000.0); }

namespace FormatDetail {
namespace {

// The magnitude of a span split into clock fields, with the sign kept apart. Whole days are taken
// out first, so hours stay below 24, and minutes and seconds below 60.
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
    // Negates in unsigned arithmetic, because the most negative tick count has no positive int64
    // counterpart; there the result is 2^63.
    const std::uint64_t ticks =
        parts.negative ? 0 - static_cast<std::uint64_t>(span.Ticks) : static_cast<std::uint64_t>(span.Ticks);
    const auto perDay = static_cast<std::uint64_t>(TimeSpan::TICKS_PER_DAY);
    const auto perSecond = static_cast<std::uint64_t>(TimeSpan::TICKS_PER_SECOND);
    parts.days = ticks / perDay;
    const std::uint64_t time = ticks % perDay;
    parts.hours = time / static_cast<std::uint64_t>(TimeSpan::TICKS_PER_HOUR);
    // Minutes since midnight modulo 60: for 01:30:00 that is 90 % 60 = 30.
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
    // Only G prints a zero fraction. For g this return also keeps the loop below from dividing
    // zero forever.
    if (letter != 'G' && parts.fraction == 0) return;
    std::uint64_t fraction = parts.fraction;
    int digits = 7;
    if (letter == 'g') {
        // Each zero dropped takes one off the width too, so leading zeros survive: 0500000 becomes
        // value 5 at width 2, printed as 05.
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
    }
    out += '.';
    AppendPadded(out, fraction, digits);
}

// `at` must lie inside the format; the result is then at least 1, so the caller's loop moves
// forward.
std::size_t RunLength(std::string_view format, std::size_t at) {
    std::size_t end = at;
    while (end < format.size() && format[end] == format[at]) ++end;
    return end - at;
}

// A run of d, h, m or s: that field, zero-padded to the length of the run.
bool AppendSpanField(std::string& out, const SpanParts& parts, char ch, std::size_t length, std::string& error) {
    // Days can run past two digits, so they accept wider padding than the clock fields below.
    if (ch == 'd') {
        if (length > 8) {
            error = "more than eight d";
            return false;
        }
        AppendPadded(out, parts.days, static_cast<int>(length));
        return true;
    }
    if (length > 2) {
        error = std::string(length, ch) + " is too long (at most " + std::string(2, ch) + ")";
        return false;
    }
    const std::uint64_t value = ch == 'h' ? parts.hours : ch == 'm' ? parts.minutes : parts.seconds;
    AppendPadded(out, value, static_cast<int>(length));
    return true;
}

// A run of f (that many digits of the second's fraction) or F (the same without trailing zeros).
bool AppendSpanFraction(std::string& out, std::uint64_t fraction, char ch, std::size_t length, std::string& error) {
    if (length > 7) {
        error = "more than seven " + std::string(1, ch);
        return false;
    }
    std::uint64_t value = fraction;
    // Dropping low digits truncates instead of rounding: 1239999 with fff gives 1239999 / 10^4 =
    // 123.
    for (std::size_t k = length; k < 7; ++k) value /= 10;
    int digits = static_cast<int>(length);
    if (ch == 'F') {
        while (digits > 0 && value % 10 == 0) {
            value /= 10;
            --digits;
        }
        // An F run that is all zeros writes nothing and still succeeds; a separator written before
        // it stays.
        if (digits == 0) return true;
    }
    AppendPadded(out, value, digits);
    return true;
}

// The sign in parts.negative is not read here, so a custom format yields the magnitude alone. On
// failure, out may already hold the text of earlier specifiers.
bool AppendCustomSpan(std::string& out, const SpanParts& parts, std::string_view format, std::string& error) {
    std::size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        std::size_t length = 1;
        bool ok = true;
        switch (ch) {
            case 'd':
            case 'h':
            case 'm':
            case 's':
                length = RunLength(format, i);
                ok = AppendSpanField(out, parts, ch, length, error);
                break;
            case 'f':
            case 'F':
                length = RunLength(format, i);
                ok = AppendSpanFraction(out, parts.fraction, ch, length, error);
                break;
            case '\'':
            case '"': {
                // The closing quote must match the opening one, so the other kind can stand
                // inside; a backslash between quotes is plain text.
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
                // The recursion sees a single character, and '%' was refused above, so it goes one
                // level deep. A quote or backslash after '%' fails there, having nothing to follow
                // it.
                ok = AppendCustomSpan(out, parts, format.substr(i + 1, 1), error);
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
        if (!ok) return false;
        i += length;
    }
    return true;
}

}  // namespace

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
    // Built aside so that out gains nothing unless the whole format is valid.
    std::string text;
    if (!AppendCustomSpan(text, SplitSpan(span), specifier, error)) {
        error = "time span format \"" + std::string(specifier) + "\": " + error;
        return false;
    }
    out += text;
    return true;
}

}  // namespace FormatDetail
}  // namespace Engine
