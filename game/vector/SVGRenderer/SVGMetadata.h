// What an element says about its own paint and how style-sheet selectors find it.
#pragma once

#include <string>

#include "game/vector/SVGRenderer/VectorTypes.h"

namespace PlimbeStudios::SVGRenderer {

struct SVGMetadata {
    bool hasClass = false;
    std::string className;
    bool hasId = false;
    std::string idName;
    bool hasFillRule = false;
    // hasColor without a fill of its own (an inline opacity alone) means white of that alpha.
    bool hasColor = false;
    FillRule fillRule = FillRule::NonZero;
    Color color = Color::White();
};

}  // namespace PlimbeStudios::SVGRenderer
