// A class (".name") or id ("#name") selector of a picture's style sheet with its properties.
#pragma once

#include <string>
#include <vector>

#include "game/vector/SVGRenderer/SVGStyleProperty.h"

namespace PlimbeStudios::SVGRenderer {

class SVGStyleSelector {
public:
    // The selector text with its leading "." or "#" when it has one.
    std::string id;
    std::vector<SVGStyleProperty> properties;
    // One entry per property, in the same order.
    std::vector<StylePropertyType> propertyTypes;

    // The first value of a type wins: later ones for the same type are ignored.
    void AddProperty(StylePropertyType propertyType, std::string propertyValue);
    int NumProperties() const;

    // False, with a zero value, when there is no property of that type or it does not read.
    bool GetProperty(StylePropertyType propertyType, Color& color) const;
    bool GetProperty(StylePropertyType propertyType, float& value) const;

private:
    const SVGStyleProperty* Find(StylePropertyType propertyType) const;
};

}  // namespace PlimbeStudios::SVGRenderer
