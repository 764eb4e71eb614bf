// Plain values of a parsed picture: points, the view box, colours and fill rules.
#pragma once

#include "engine/core/Math.h"

namespace PlimbeStudios::SVGRenderer {

// Points and sizes are in picture coordinates: y grows downwards, as the picture text writes it.
using Vector2 = Engine::Vector2;

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// Straight (not premultiplied) RGBA, each channel 0 to 1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    friend bool operator==(const Color&, const Color&) = default;
};

// The painter's rule for which points of a self-overlapping path are inside.
enum class FillRule { NonZero, EvenOdd };

}  // namespace PlimbeStudios::SVGRenderer
