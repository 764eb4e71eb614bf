// Composite text formatting ("Floor {0}", "{0:F2}", "{0:hh\:mm\:ss}") with .NET's rules, culture-invariant.
//
// Format items are {index[,alignment][:specifier]}; "{{" and "}}" are literal braces. The specifier after ':'
// runs to the first '}' and may not contain '{'. Alignment pads with spaces to that many characters
// (code points of the UTF-8 text): positive right-aligns, negative left-aligns.
//
// What an argument does with its specifier:
//   integers       standard D, X, B, C, E, F, G, N, P (R is refused) or a custom pattern ("0.0", "#,##0");
//   float, double  standard C, E, F, G, N, P, R or a custom pattern; no specifier gives the shortest text that
//                  reads back as the same value ("0.1"), a float as a float (0.1f gives "0.1");
//   TimeSpan       standard c (the default), g, G or a custom pattern of d, h, hh, m, mm, s, ss, f..fffffff,
//                  F..FFFFFFF, 'quoted' text and \-escaped characters ("hh\:mm\:ss"); a custom pattern
//                  has no sign and hh is the hour of the day (24 h reads "00");
//   text, char     the text itself; a specifier is ignored, as for bool ("True", "False");
//   named enums    the enumerator's name.
//
// Rounding follows .NET Core 3.0 and later. Standard specifiers round the exact binary value to the nearest
// result and a tie to the even digit: 2.675 is stored as 2.67499999... and gives "2.67" with F2, and
// 0.125, a true tie, gives "0.12". Custom patterns first take 15 significant digits of a double (7 of a
// float) and round those half away from zero, so 2.675 with "0.00" gives "2.68" and 0.125 gives "0.13".
// Integers always round half away from zero. Precision is limited to 0..99.
//
// A malformed format string (unclosed or stray brace, index out of range, a specifier the argument cannot
// take) is a programmer error: Format logs it with Log::Error and returns the format string unchanged,
// so the raw placeholders show where the text is used. ToString with a bad specifier logs and returns the
// value's default text. Neither throws nor reads outside its inputs.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/EnumNames.h"

namespace Engine {

// A signed length of time in ticks of 100 ns, the value the time-span specifiers format.
struct TimeSpan {
    static constexpr std::int64_t TICKS_PER_MILLISECOND = 10'000;
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
    static constexpr std::int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
    static constexpr std::int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;

    std::int64_t Ticks = 0;

    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan{ticks}; }
    // Rounded to the nearest tick; NaN gives zero and values beyond the tick range saturate.
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    // Components of the span, each carrying the span's sign (-90 s has Minutes -1 and Seconds -30).
    constexpr std::int64_t Days() const { return Ticks / TICKS_PER_DAY; }
    constexpr int Hours() const { return static_cast<int>(Ticks / TICKS_PER_HOUR % 24); }
    constexpr int Minutes() const { return static_cast<int>(Ticks / TICKS_PER_MINUTE % 60); }
    constexpr int Seconds() const { return static_cast<int>(Ticks / TICKS_PER_SECOND % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(Ticks / TICKS_PER_MILLISECOND % 1000); }
    constexpr double TotalSeconds() const { return static_cast<double>(Ticks) / TICKS_PER_SECOND; }

    friend constexpr bool operator==(TimeSpan, TimeSpan) = default;
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;
};

// Character types print as text, bool as True/False; every other integral type is a number.
template <typename T>
concept FormatInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// One argument of Format. It views text arguments rather than copying them, so it must not outlive
// the call it is made for (Format and ToString make and drop it within the call).
class FormatArg {
public:
    using Value = std::variant<std::int64_t, std::uint64_t, float, double, bool, char, std::string_view, TimeSpan>;

    template <FormatInteger T>
    FormatArg(T value) : _integerBits(static_cast<int>(sizeof(T) * 8)) {
        if constexpr (std::signed_integral<T>) {
            _value = static_cast<std::int64_t>(value);
        } else {
            _value = static_cast<std::uint64_t>(value);
        }
    }
    FormatArg(float value) : _value(value) {}
    FormatArg(double value) : _value(value) {}
    FormatArg(bool value) : _value(value) {}
    FormatArg(char value) : _value(value) {}
    // A null pointer prints as empty text.
    FormatArg(const char* text) : _value(text ? std::string_view(text) : std::string_view()) {}
    FormatArg(std::string_view text) : _value(text) {}
    FormatArg(const std::string& text) : _value(std::string_view(text)) {}
    FormatArg(TimeSpan span) : _value(span) {}
    template <NamedEnum E>
    FormatArg(E value) : _value(::Engine::ToString(value)) {}

    const Value& Get() const { return _value; }
    // Width of the original integer type, for hexadecimal and binary output of negative values.
    int IntegerBits() const { return _integerBits; }

private:
    Value _value;
    int _integerBits = 64;
};

std::string FormatList(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatList(format, list);
}

// One value with one specifier, as "{0:specifier}" would print it (an empty specifier is the default text).
std::string ToString(const FormatArg& value, std::string_view specifier = {});

}  // namespace Engine
