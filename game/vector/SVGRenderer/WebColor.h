// Reads colour text by the web's rules: CSS colour names, "transparent", #rgb, #rgba, #rrggbb,
// #rrggbbaa, and rgb() / rgba() with numbers (0 to 255) or percentages, comma- or space-separated,
// with an optional alpha (0 to 1 or a percentage; after "/" in the space form). Channels out of
// range are clamped as style sheets do. Names and function names are case-insensitive; "none",
// "currentColor" and paint servers such as url(#id) are not colours.
#pragma once

#include <string_view>

#include "game/vector/SVGRenderer/VectorTypes.h"

namespace PlimbeStudios::SVGRenderer {

class WebColor {
public:
    // Leaves color untouched when the text is not a colour.
    static bool TryParse(std::string_view text, Color& color);
};

}  // namespace PlimbeStudios::SVGRenderer
