/*
 * Keeps a selector's declarations in two parallel vectors and looks them up by type. Find searches
 * the type list and uses the position it gets as the index into the properties, so both vectors
 * must grow together and in the same order. The getters hand the declaration found to its own
 * typed read.
 */
#include "game/vector/SVGRenderer/SVGStyleSelector.h"

#include <algorithm>
#include <utility>

namespace PlimbeStudios::SVGRenderer {

void SVGStyleSelector::AddProperty(StylePropertyType propertyType, std::string propertyValue) {
    if (Find(propertyType) != nullptr) return;
    properties.push_back({propertyType, std::move(propertyValue)});
    propertyTypes.push_back(propertyType);
}

int SVGStyleSelector::NumProperties() const { return static_cast<int>(properties.size()); }

bool SVGStyleSelector::GetProperty(StylePropertyType propertyType, Color& color) const {
    const SVGStyleProperty* property = Find(propertyType);
    if (property != nullptr && property->TryGetProperty(color)) return true;
    // Reached for a missing property and for unreadable text alike, so a value left from an
    // earlier call never survives.
    color = {};
    return false;
}

bool SVGStyleSelector::GetProperty(StylePropertyType propertyType, float& value) const {
    const SVGStyleProperty* property = Find(propertyType);
    if (property != nullptr && property->TryGetProperty(value)) return true;
    value = 0.0f;
    return false;
}

const SVGStyleProperty* SVGStyleSelector::Find(StylePropertyType propertyType) const {
    auto found = std::find(propertyTypes.begin(), propertyTypes.end(), propertyType);
    if (found == propertyTypes.end()) return nullptr;
    return &properties[static_cast<std::size_t>(found - propertyTypes.begin())];
}

}  // namespace PlimbeStudios::SVGRenderer
