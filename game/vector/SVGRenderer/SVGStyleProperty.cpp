/*
 * Turns a declaration's stored text into a colour or a number at the moment of the call; the
 * property type decides which of the two reads can succeed.
 */
#include "game/vector/SVGRenderer/SVGStyleProperty.h"

#include "game/vector/SVGRenderer/InvariantNumber.h"
#include "game/vector/SVGRenderer/WebColor.h"

namespace PlimbeStudios::SVGRenderer {

bool SVGStyleProperty::TryGetProperty(Color& color) const {
    // A type of another kind returns before any parsing, so color keeps what the caller had in it.
    if (m_propertyType != StylePropertyType::FillColor && m_propertyType != StylePropertyType::StrokeColor) {
        return false;
    }
    return WebColor::TryParse(m_value, color);
}

bool SVGStyleProperty::TryGetProperty(float& value) const {
    if (m_propertyType != StylePropertyType::StrokeWidth && m_propertyType != StylePropertyType::FillOpacity &&
        m_propertyType != StylePropertyType::StrokeOpacity) {
        return false;
    }
    return InvariantNumber::TryParseWithoutUnits(m_value, value);
}

}  // namespace PlimbeStudios::SVGRenderer
