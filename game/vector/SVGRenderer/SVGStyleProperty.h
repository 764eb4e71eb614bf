// One declaration of a picture's style sheet, kept as written and read on demand.
#pragma once

#include <string>

#include "game/vector/SVGRenderer/StylePropertyType.h"
#include "game/vector/SVGRenderer/VectorTypes.h"

namespace PlimbeStudios::SVGRenderer {

struct SVGStyleProperty {
    StylePropertyType m_propertyType = StylePropertyType::FillColor;
    std::string m_value;

    // Colour properties only (fill and stroke colour); true when the text is a web colour.
    bool TryGetProperty(Color& color) const;
    // Number properties only (stroke width and the opacities); "pt" and "px" are ignored.
    bool TryGetProperty(float& value) const;
};

}  // namespace PlimbeStudios::SVGRenderer
