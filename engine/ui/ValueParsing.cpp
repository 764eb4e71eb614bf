/*
 * Turns the text of style values into numbers, lengths, colours, angles, times, easings and flags,
 * giving nullopt for text that does not fit. The numeric forms strip a unit or a call's brackets
 * and end in Number, which accepts a piece only when the whole of it is one finite number.
 * SplitTopLevel and SplitWords cut lists without breaking quoted strings or bracketed arguments,
 * and CallArguments uses the former for rgb() and cubic-bezier(). The string views handed back
 * point into the caller's text, which must outlive them.
 */
#include "engine/ui/internal/ValueParsing.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/ui/NamedColors.h"

namespace Engine::UI::Parsing {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::optional<float> NumberWithSuffix(std::string_view text, std::string_view suffix) {
    text = Trim(text);
    if (text.size() < suffix.size()) return std::nullopt;
    std::string_view tail = text.substr(text.size() - suffix.size());
    if (!EqualsIgnoreCase(tail, suffix)) return std::nullopt;
    // Number trims again, so "12 px" reads as 12 just like "12px"; a lone "px" leaves nothing and
    // fails.
    return Number(text.substr(0, text.size() - suffix.size()));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> HexColor(std::string_view hex) {
    std::array<int, 8> d{};
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    for (size_t i = 0; i < hex.size(); ++i) {
        d[i] = HexDigit(hex[i]);
        if (d[i] < 0) return std::nullopt;
    }
    if (hex.size() <= 4) {
        int a = hex.size() == 4 ? d[3] * 17 : 255;
        // Each digit is doubled, since d * 17 is d * 16 + d: "f80" gives 255, 136, 0 and, without
        // a fourth digit, alpha 255.
        return Color::FromBytes(d[0] * 17, d[1] * 17, d[2] * 17, a);
    }
    int a = hex.size() == 8 ? d[6] * 16 + d[7] : 255;
    // Pairs of digits make bytes: "80" is 8 * 16 + 0 = 128.
    return Color::FromBytes(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], a);
}

// The arguments of "name(a, b, c)", or nothing when `text` is not a call of `name`.
std::optional<std::vector<std::string_view>> CallArguments(std::string_view text, std::string_view name) {
    text = Trim(text);
    if (text.size() < name.size() + 2 || !EqualsIgnoreCase(text.substr(0, name.size()), name)) return std::nullopt;
    std::string_view rest = Trim(text.substr(name.size()));
    // The bracket must come next after the name, so "rgba(1,2,3,1)" is no call of "rgb": what is
    // left starts with 'a'.
    if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')') return std::nullopt;
    return SplitTopLevel(rest.substr(1, rest.size() - 2), ',');
}

using EasingKind = Easing::Kind;
// Keep the size equal to the number of rows. A spare row would hold an empty name, and EasingValue
// would match it with empty text.
constexpr std::array<std::pair<std::string_view, EasingKind>, 23> EASING_NAMES = {{
    {"linear", EasingKind::Linear},
    {"ease", EasingKind::Ease},
    {"ease-in", EasingKind::EaseIn},
    {"ease-out", EasingKind::EaseOut},
    {"ease-in-out", EasingKind::EaseInOut},
    {"ease-in-sine", EasingKind::EaseInSine},
    {"ease-out-sine", EasingKind::EaseOutSine},
    {"ease-in-out-sine", EasingKind::EaseInOutSine},
    {"ease-in-cubic", EasingKind::EaseInCubic},
    {"ease-out-cubic", EasingKind::EaseOutCubic},
    {"ease-in-out-cubic", EasingKind::EaseInOutCubic},
    {"ease-in-circ", EasingKind::EaseInCirc},
    {"ease-out-circ", EasingKind::EaseOutCirc},
    {"ease-in-out-circ", EasingKind::EaseInOutCirc},
    {"ease-in-back", EasingKind::EaseInBack},
    {"ease-out-back", EasingKind::EaseOutBack},
    {"ease-in-out-back", EasingKind::EaseInOutBack},
    {"ease-in-bounce", EasingKind::EaseInBounce},
    {"ease-out-bounce", EasingKind::EaseOutBounce},
    {"ease-in-out-bounce", EasingKind::EaseInOutBounce},
    {"ease-in-elastic", EasingKind::EaseInElastic},
    {"ease-out-elastic", EasingKind::EaseOutElastic},
    {"ease-in-out-elastic", EasingKind::EaseInOutElastic},
}};

}  // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative char values, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Cuts only at separators outside quotes and brackets: "a, f(b, c)" split at ',' gives "a" and
// "f(b, c)".
std::vector<std::string_view> SplitTopLevel(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    int depth = 0;
    char quote = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // A stray closing bracket leaves the depth at 0; a negative depth would stop later
            // separators from counting.
            depth = depth > 0 ? depth - 1 : 0;
        } else if (c == separator && depth == 0) {
            parts.push_back(Trim(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    // The last piece is added even when empty, so the result has at least one part: "" gives one
    // empty part, "a," gives "a" and an empty one.
    parts.push_back(Trim(text.substr(start)));
    return parts;
}

// Follows the same quote and bracket rules as SplitTopLevel, but runs of spaces give no empty
// words; start is npos while between words.
std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    int depth = 0;
    char quote = 0;
    size_t start = std::string_view::npos;
    for (size_t i = 0; i <= text.size(); ++i) {
        // One step past the end acts as a space, so the last word is closed inside the loop.
        char c = i < text.size() ? text[i] : ' ';
        bool boundary = false;
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            depth = depth > 0 ? depth - 1 : 0;
        } else if (IsSpace(c) && depth == 0) {
            boundary = true;
        }
        // An unclosed quote or bracket would swallow that last space, so the end of the text
        // closes the word regardless.
        if (i == text.size()) boundary = true;
        if (boundary) {
            if (start != std::string_view::npos) words.push_back(text.substr(start, i - start));
            start = std::string_view::npos;
        } else if (start == std::string_view::npos) {
            start = i;
        }
    }
    return words;
}

std::optional<float> Number(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    // from_chars does not accept a leading plus sign.
    if (text.front() == '+') text.remove_prefix(1);
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Leftover characters are a failure, so "12px" is no number here. from_chars also reads "inf"
    // and "nan", which the finite check turns away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<float> Pixels(std::string_view text) {
    if (auto px = NumberWithSuffix(text, "px")) return px;
    return Number(text);
}

std::optional<Length> LengthValue(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "auto")) return Length::Auto();
    if (EqualsIgnoreCase(text, "none")) return Length::None();
    // "50%" becomes Percent(50), while "50px" and a bare "50" both become Px(50).
    if (auto pct = NumberWithSuffix(text, "%")) return Length::Percent(*pct);
    if (auto px = Pixels(text)) return Length::Px(*px);
    return std::nullopt;
}

std::optional<Color> ColorValue(std::string_view text) {
    text = Trim(text);
    // Reading front() of empty text would be undefined.
    if (text.empty()) return std::nullopt;
    if (text.front() == '#') return HexColor(text.substr(1));
    if (EqualsIgnoreCase(text, "transparent")) return Color::Clear();
    if (auto named = NamedColor(text)) return named;
    auto args = CallArguments(text, "rgba");
    // Both names take three or four arguments; with three, alpha keeps its preset 1.
    if (!args) args = CallArguments(text, "rgb");
    if (!args || (args->size() != 3 && args->size() != 4)) return std::nullopt;
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < args->size(); ++i) {
        auto v = Number((*args)[i]);
        if (!v) return std::nullopt;
        // Colour channels are given in 0..255 and alpha in 0..1. Values outside are clamped rather
        // than refused: 300 counts as 255 and gives 1.
        channels[i] = i < 3 ? Mathf::Clamp(*v, 0.0f, 255.0f) / 255.0f : Mathf::Clamp01(*v);
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<float> AngleDegrees(std::string_view text) {
    if (auto v = NumberWithSuffix(text, "deg")) return *v;
    // A full turn is 400 grad, so "100grad" is 90 degrees. The "rad" test could not claim it
    // either, as "100g" is not a number.
    if (auto v = NumberWithSuffix(text, "grad")) return *v * 0.9f;
    if (auto v = NumberWithSuffix(text, "rad")) return *v * Mathf::RAD2DEG;
    if (auto v = NumberWithSuffix(text, "turn")) return *v * 360.0f;
    return Number(text);
}

std::optional<float> Seconds(std::string_view text) {
    if (auto v = NumberWithSuffix(text, "ms")) return *v / 1000.0f;
    if (auto v = NumberWithSuffix(text, "s")) return *v;
    auto bare = Number(text);
    // Times need a unit, "200ms" being 0.2 and "2s" 2; zero is the one bare number accepted.
    if (bare && *bare == 0.0f) return 0.0f;
    return std::nullopt;
}

std::optional<Easing> EasingValue(std::string_view text) {
    text = Trim(text);
    for (const auto& [name, kind] : EASING_NAMES) {
        if (EqualsIgnoreCase(text, name)) return Easing{kind};
    }
    auto args = CallArguments(text, "cubic-bezier");
    if (!args || args->size() != 4) return std::nullopt;
    float p[4];
    for (int i = 0; i < 4; ++i) {
        auto v = Number((*args)[i]);
        if (!v) return std::nullopt;
        p[i] = *v;
    }
    // The curve must stay a function of time: x control points within 0..1, as CSS requires.
    if (p[0] < 0 || p[0] > 1 || p[2] < 0 || p[2] > 1) return std::nullopt;
    // The y values p[1] and p[3] are not limited, so a curve such as cubic-bezier(0.3, 1.5, 0.6,
    // 1) may overshoot its end value.
    return Easing{EasingKind::CubicBezier, p[0], p[1], p[2], p[3]};
}

std::optional<bool> Bool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

}  // namespace Engine::UI::Parsing
