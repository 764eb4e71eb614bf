// Reads the numbers of picture text with a point as decimal separator, whatever the process locale.
//
// Accepted: surrounding whitespace, one leading sign, digits with an optional point (".5" and "5."
// both read) and an optional exponent. Thousands separators, hexadecimal, "inf" and "nan" do not
// read. A value beyond float range does not read; a value too small for a float reads as zero.
#pragma once

#include <string_view>

namespace PlimbeStudios::SVGRenderer {

class InvariantNumber {
public:
    static bool TryParse(std::string_view text, float& value);

    // The same after every "pt" and then every "px" is removed: lengths written with a unit.
    static bool TryParseWithoutUnits(std::string_view text, float& value);

    // Converts a numeral that is already well-formed: an optional '-', digits with an optional
    // point, an optional exponent. Range rules as above.
    static bool TryConvert(std::string_view numeral, float& value);
};

}  // namespace PlimbeStudios::SVGRenderer
