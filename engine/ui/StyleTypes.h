// The value types of style properties: keywords, lengths, translations, easing curves and the
// lists that describe transitions.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine::UI {

enum class Display : uint8_t { Flex, None };
enum class Visibility : uint8_t { Visible, Hidden };
enum class Overflow : uint8_t { Visible, Hidden };
enum class Position : uint8_t { Relative, Absolute };
enum class FlexDirection : uint8_t { Row, RowReverse, Column, ColumnReverse };
enum class Wrap : uint8_t { NoWrap, Wrap, WrapReverse };
enum class Justify : uint8_t { FlexStart, FlexEnd, Center, SpaceBetween, SpaceAround, SpaceEvenly };
// `Auto` is meaningful for align-self only (it defers to the parent's align-items).
enum class Align : uint8_t { Auto, FlexStart, FlexEnd, Center, Stretch, SpaceBetween, SpaceAround };
// Horizontal and vertical placement of text in its content box; the CSS words left, center and
// right mean the upper row.
enum class TextAlign : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class WhiteSpace : uint8_t { Normal, NoWrap };
enum class FontWeight : uint8_t { Normal, Bold };
// How a background picture fills its box: stretched to it, fitted inside it keeping its aspect,
// or covering it keeping its aspect (the overflow is cut away).
enum class BackgroundSize : uint8_t { Stretch, Contain, Cover };

// A keyword's text for one enumeration; used by the style parser and by diagnostics.
template <class E>
struct KeywordEntry {
    std::string_view text;
    E value;
};

// Pixels (panel units), a percentage of a reference the property names, `auto` or `none`.
struct Length {
    enum class Unit : uint8_t { Pixel, Percent, Auto, None };
    float value = 0;
    Unit unit = Unit::Pixel;

    constexpr Length() = default;
    // Implicit on purpose: pixels are the plain case (`style.left = 50.0f`).
    constexpr Length(float px) : value(px), unit(Unit::Pixel) {}
    constexpr Length(float v, Unit u) : value(v), unit(u) {}
    static constexpr Length Px(float v) { return {v, Unit::Pixel}; }
    static constexpr Length Percent(float v) { return {v, Unit::Percent}; }
    static constexpr Length Auto() { return {0, Unit::Auto}; }
    static constexpr Length None() { return {0, Unit::None}; }

    bool IsAuto() const { return unit == Unit::Auto; }
    bool IsNone() const { return unit == Unit::None; }
    bool IsFixed() const { return unit == Unit::Pixel || unit == Unit::Percent; }
    // Pixels for a fixed length (a percentage of `reference`); `fallback` for auto and none, and for a
    // percentage of an unknown (NaN) reference.
    float Resolve(float reference, float fallback) const {
        if (unit == Unit::Pixel) return value;
        if (unit == Unit::Percent) return std::isnan(reference) ? fallback : reference * value / 100.0f;
        return fallback;
    }
    bool operator==(const Length&) const = default;
};

// A 2D offset or point made of two lengths (percentages refer to the element's own size).
struct LengthPair {
    Length x, y;
    bool operator==(const LengthPair&) const = default;
};

struct Easing {
    enum class Kind : uint8_t {
        Linear,
        Ease,
        EaseIn,
        EaseOut,
        EaseInOut,
        EaseInSine,
        EaseOutSine,
        EaseInOutSine,
        EaseInCubic,
        EaseOutCubic,
        EaseInOutCubic,
        EaseInCirc,
        EaseOutCirc,
        EaseInOutCirc,
        EaseInBack,
        EaseOutBack,
        EaseInOutBack,
        EaseInBounce,
        EaseOutBounce,
        EaseInOutBounce,
        EaseInElastic,
        EaseOutElastic,
        EaseInOutElastic,
        CubicBezier
    };
    Kind kind = Kind::Ease;
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1;  // control points of CubicBezier

    // Progress 0..1 in, eased progress out (may leave 0..1 for the back and elastic curves).
    float Evaluate(float t) const;
    bool operator==(const Easing&) const = default;
};

// Property ids of a transition-property list; ALL stands for "all".
inline constexpr int TRANSITION_ALL = -1;

using PropertyList = std::shared_ptr<const std::vector<int>>;
using TimeList = std::shared_ptr<const std::vector<float>>;  // seconds
using EasingList = std::shared_ptr<const std::vector<Easing>>;

}  // namespace Engine::UI
