/*
 * Expands one property list macro into the info table and the per-property switches of
 * ComputedStyle, so a property added to that list gets its lookup, get, set and compare code
 * together. Values pass through these methods as StyleValue variants, whose held type must fit the
 * member. Interpolate blends two such values, and Easing::Evaluate maps linear progress to curved
 * progress. The default transition lists are built once and shared.
 */
#include "engine/ui/StyleProperties.h"

#include <array>
#include <cmath>

#include "engine/ui/internal/ValueParsing.h"

namespace Engine::UI {
namespace {

// Rows follow the order of the property list, and PropertyId values must follow it too, since the
// table is indexed by id.
constexpr std::array<PropertyInfo, PROPERTY_COUNT> PROPERTY_INFO = {{
#define ENGINE_UI_PROPERTY_INFO(id, css, Type, member, initial, kind, flags) {css, ValueKind::kind, flags},
    ENGINE_UI_STYLE_PROPERTIES(ENGINE_UI_PROPERTY_INFO)
#undef ENGINE_UI_PROPERTY_INFO
}};

// Gives the variant's value as T, or nothing when it holds another type. Enums travel as uint8_t,
// so they are read as that byte and cast back.
template <class T>
std::optional<T> Read(const StyleValue& v) {
    if constexpr (std::is_enum_v<T>) {
        if (const uint8_t* b = std::get_if<uint8_t>(&v)) return static_cast<T>(*b);
        return std::nullopt;
    } else {
        if (const T* t = std::get_if<T>(&v)) return *t;
        return std::nullopt;
    }
}

// Does not clamp: from 10 to 20, a t of -0.1 gives 9.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Newton's method with a bisection fallback, as cubic timing curves are usually solved.
float SolveBezier(float x, float x1, float y1, float x2, float y2) {
    // The curve's end points are fixed at 0 and 1, so the first Bezier term vanishes and the last
    // is just t cubed.
    auto coord = [](float t, float p1, float p2) {
        float u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    // Derivative of coord with respect to t, needed for the Newton step.
    auto slope = [](float t, float p1, float p2) {
        float u = 1 - t;
        return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
    };
    float t = x;
    for (int i = 0; i < 8; ++i) {
        float err = coord(t, x1, x2) - x;
        if (std::fabs(err) < 1e-6f) return coord(t, y1, y2);
        float d = slope(t, x1, x2);
        // Dividing by a nearly flat slope would throw t far away, so bisection takes over.
        if (std::fabs(d) < 1e-6f) break;
        t -= err / d;
    }
    // Halving the interval relies on x rising with t, which holds when x1 and x2 lie within 0 to
    // 1. It starts over from x, discarding whatever Newton reached.
    float lo = 0, hi = 1;
    t = x;
    for (int i = 0; i < 40; ++i) {
        float v = coord(t, x1, x2);
        if (std::fabs(v - x) < 1e-6f) break;
        if (v < x) {
            lo = t;
        } else {
            hi = t;
        }
        t = (lo + hi) * 0.5f;
    }
    return coord(t, y1, y2);
}

// Four parabola arcs that meet at height 1, the later ones dipping to 0.75, 0.9375 and 0.984375.
// At t = 1 the last arc gives 0.015625 + 0.984375 = 1.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

}  // namespace

// A one-entry list, like the two defaults below, so the three match entry for entry. Each is
// created on first use and returned by reference.
const PropertyList& DefaultTransitionProperties() {
    static const PropertyList all = std::make_shared<const std::vector<int>>(std::vector<int>{TRANSITION_ALL});
    return all;
}

const TimeList& ZeroTimes() {
    static const TimeList zero = std::make_shared<const std::vector<float>>(std::vector<float>{0.0f});
    return zero;
}

const EasingList& DefaultEasings() {
    static const EasingList ease = std::make_shared<const std::vector<Easing>>(std::vector<Easing>{Easing{}});
    return ease;
}

// No range check: the id must be a real property, not Count.
const PropertyInfo& InfoOf(PropertyId id) { return PROPERTY_INFO[static_cast<size_t>(id)]; }

// A linear, case-sensitive search; ParseDeclaration lowercases the name first. The row index
// becomes the id.
std::optional<PropertyId> PropertyByName(std::string_view cssName) {
    for (size_t i = 0; i < PROPERTY_COUNT; ++i) {
        if (PROPERTY_INFO[i].name == cssName) return static_cast<PropertyId>(i);
    }
    return std::nullopt;
}

// Each property expands to a case that wraps its member in a StyleValue. Count is no property and
// yields 0.
StyleValue ComputedStyle::Get(PropertyId id) const {
    switch (id) {
#define ENGINE_UI_PROPERTY_GET(pid, css, Type, member, initial, kind, flags) \
    case PropertyId::pid:                                                    \
        return ToStyleValue<Type>(member);
        ENGINE_UI_STYLE_PROPERTIES(ENGINE_UI_PROPERTY_GET)
#undef ENGINE_UI_PROPERTY_GET
        case PropertyId::Count:
            break;
    }
    return 0.0f;
}

// A value of the wrong type is ignored and the member keeps what it had.
void ComputedStyle::Set(PropertyId id, const StyleValue& value) {
    switch (id) {
#define ENGINE_UI_PROPERTY_SET(pid, css, Type, member, initial, kind, flags) \
    case PropertyId::pid:                                                    \
        if (auto v = Read<Type>(value)) member = *v;                         \
        return;
        ENGINE_UI_STYLE_PROPERTIES(ENGINE_UI_PROPERTY_SET)
#undef ENGINE_UI_PROPERTY_SET
        case PropertyId::Count:
            break;
    }
}

// Compares one member with its own ==. Count has nothing to compare, so it counts as equal.
bool ComputedStyle::SameValue(PropertyId id, const ComputedStyle& other) const {
    switch (id) {
#define ENGINE_UI_PROPERTY_SAME(pid, css, Type, member, initial, kind, flags) \
    case PropertyId::pid:                                                     \
        return member == other.member;
        ENGINE_UI_STYLE_PROPERTIES(ENGINE_UI_PROPERTY_SAME)
#undef ENGINE_UI_PROPERTY_SAME
        case PropertyId::Count:
            break;
    }
    return true;
}

// Empty both when there are no custom properties at all and when the name is missing. The returned
// view points into the stored text and must not outlive it.
std::optional<std::string_view> ComputedStyle::CustomText(std::string_view name) const {
    if (!custom) return std::nullopt;
    auto it = custom->find(name);
    if (it == custom->end()) return std::nullopt;
    return std::string_view(it->second);
}

// The text is parsed again on each call; text that Pixels cannot read gives an empty result, just
// like a missing name.
std::optional<float> ComputedStyle::CustomFloat(std::string_view name) const {
    auto text = CustomText(name);
    return text ? Parsing::Pixels(*text) : std::nullopt;
}

std::optional<Color> ComputedStyle::CustomColor(std::string_view name) const {
    auto text = CustomText(name);
    return text ? Parsing::ColorValue(*text) : std::nullopt;
}

StyleValue Interpolate(PropertyId id, const StyleValue& from, const StyleValue& to, float t) {
    (void)id;
    // Returns the target exactly, without rounding. It is also where values that cannot be blended
    // finally switch over.
    if (t >= 1.0f) return to;
    if (auto* a = std::get_if<float>(&from)) {
        if (auto* b = std::get_if<float>(&to)) return Lerp(*a, *b, t);
    }
    if (auto* a = std::get_if<Color>(&from)) {
        if (auto* b = std::get_if<Color>(&to)) return Color::LerpUnclamped(*a, *b, t);
    }
    if (auto* a = std::get_if<Vector2>(&from)) {
        if (auto* b = std::get_if<Vector2>(&to)) return Vector2{Lerp(a->x, b->x, t), Lerp(a->y, b->y, t)};
    }
    // Lengths blend only when the units match and are fixed: 10px to 30px at 0.5 gives 20px, while
    // pixels to percent reports ok = false. Checking IsFixed on one side is enough, as the units
    // are equal.
    auto lerpLength = [t](const Length& a, const Length& b, bool& ok) {
        ok = a.unit == b.unit && a.IsFixed();
        return ok ? Length(Lerp(a.value, b.value, t), a.unit) : a;
    };
    if (auto* a = std::get_if<Length>(&from)) {
        if (auto* b = std::get_if<Length>(&to)) {
            bool ok = false;
            Length v = lerpLength(*a, *b, ok);
            return ok ? StyleValue(v) : from;
        }
    }
    if (auto* a = std::get_if<LengthPair>(&from)) {
        if (auto* b = std::get_if<LengthPair>(&to)) {
            bool okX = false, okY = false;
            // The axes are independent, so x can move while y holds its start value.
            LengthPair v{lerpLength(a->x, b->x, okX), lerpLength(a->y, b->y, okY)};
            if (!okX) v.x = a->x;
            if (!okY) v.y = a->y;
            return v;
        }
    }
    // Enums, lists and mismatched types hold the start value until t reaches 1.
    return from;
}

// Input is clamped to 0 to 1, but the result is not: the back and elastic curves leave that range
// on purpose of their shape.
float Easing::Evaluate(float t) const {
    t = Mathf::Clamp01(t);
    constexpr float PI = Mathf::PI;
    // C3 is C1 + 1 so that EaseInBack ends at C3 - C1 = 1.
    constexpr float C1 = 1.70158f, C2 = C1 * 1.525f, C3 = C1 + 1.0f;
    constexpr float C4 = 2.0f * PI / 3.0f, C5 = 2.0f * PI / 4.5f;
    switch (kind) {
        case Kind::Linear:
            return t;
        case Kind::Ease:
            return SolveBezier(t, 0.25f, 0.1f, 0.25f, 1.0f);
        case Kind::EaseIn:
            return SolveBezier(t, 0.42f, 0.0f, 1.0f, 1.0f);
        case Kind::EaseOut:
            return SolveBezier(t, 0.0f, 0.0f, 0.58f, 1.0f);
        case Kind::EaseInOut:
            return SolveBezier(t, 0.42f, 0.0f, 0.58f, 1.0f);
        case Kind::CubicBezier:
            // Only this kind reads the object's own control points; the named curves above pass
            // fixed ones.
            return SolveBezier(t, x1, y1, x2, y2);
        case Kind::EaseInSine:
            return 1.0f - std::cos(t * PI / 2.0f);
        case Kind::EaseOutSine:
            return std::sin(t * PI / 2.0f);
        case Kind::EaseInOutSine:
            return -(std::cos(PI * t) - 1.0f) / 2.0f;
        case Kind::EaseInCubic:
            return t * t * t;
        case Kind::EaseOutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Kind::EaseInOutCubic:
            // The in-out curves join two halves at the middle: here both sides give 0.5 at t =
            // 0.5.
            return t < 0.5f ? 4 * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Kind::EaseInCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Kind::EaseOutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Kind::EaseInOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        case Kind::EaseInBack:
            // Dips below 0 first: at t = 0.5 it is about 0.338 - 0.425 = -0.088.
            return C3 * t * t * t - C1 * t * t;
        case Kind::EaseOutBack:
            return 1.0f + C3 * std::pow(t - 1.0f, 3.0f) + C1 * std::pow(t - 1.0f, 2.0f);
        case Kind::EaseInOutBack:
            return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((C2 + 1.0f) * 2.0f * t - C2)) / 2.0f
                            : (std::pow(2.0f * t - 2.0f, 2.0f) * ((C2 + 1.0f) * (t * 2.0f - 2.0f) + C2) + 2.0f) / 2.0f;
        case Kind::EaseInBounce:
            // The in version is the out version mirrored in both time and value.
            return 1.0f - OutBounce(1.0f - t);
        case Kind::EaseOutBounce:
            return OutBounce(t);
        case Kind::EaseInOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
        case Kind::EaseInElastic:
            // The power term is small but not 0 at the ends, so exact 0 and 1 are returned
            // directly. The other two elastic curves do the same.
            if (t <= 0.0f || t >= 1.0f) return t;
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * C4);
        case Kind::EaseOutElastic:
            if (t <= 0.0f || t >= 1.0f) return t;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * C4) + 1.0f;
        case Kind::EaseInOutElastic:
            if (t <= 0.0f || t >= 1.0f) return t;
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * C5)) / 2.0f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * C5)) / 2.0f + 1.0f;
    }
    // Reached only if kind holds a value outside the enum; progress then stays linear.
    return t;
}

}  // namespace Engine::UI
