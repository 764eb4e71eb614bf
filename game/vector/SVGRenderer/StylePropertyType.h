// The style-sheet properties a picture keeps per selector.
#pragma once

#include <cstdint>

namespace PlimbeStudios::SVGRenderer {

// Drawing uses the fill colour, stroke colour and stroke width; the opacities are kept but unused.
enum class StylePropertyType : std::int32_t {
    FillColor = 0,
    StrokeColor = 1,
    StrokeWidth = 2,
    FillOpacity = 3,
    StrokeOpacity = 4,
};

}  // namespace PlimbeStudios::SVGRenderer
