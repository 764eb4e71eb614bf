// Readers for the text forms of style values (numbers, lengths, colours, angles, times, easings),
// shared by the style parser, custom properties and typed document attributes.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/ui/Geometry.h"
#include "engine/ui/StyleTypes.h"

namespace Engine::UI::Parsing {

std::string_view Trim(std::string_view text);
// Splits at `separator` outside parentheses and quotes; pieces are trimmed, empty ones kept.
std::vector<std::string_view> SplitTopLevel(std::string_view text, char separator);
// Splits at runs of white space outside parentheses and quotes.
std::vector<std::string_view> SplitWords(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// A plain decimal number ("1", "-0.5", ".25", "1e3"); nothing for anything else.
std::optional<float> Number(std::string_view text);
// A number, optionally followed by "px".
std::optional<float> Pixels(std::string_view text);
// "12", "12px", "50%", "auto", "none".
std::optional<Length> LengthValue(std::string_view text);
// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa", "rgb(r, g, b)", "rgba(r, g, b, a)" (channels 0..255,
// alpha 0..1), "transparent" and the CSS colour names (NamedColors.h).
std::optional<Color> ColorValue(std::string_view text);
// "45deg", "0.5turn", "1rad", "100grad"; a bare number is degrees.
std::optional<float> AngleDegrees(std::string_view text);
// "0.3s", "300ms"; a bare 0 is accepted.
std::optional<float> Seconds(std::string_view text);
// "linear", "ease", "ease-in-out", "ease-out-back", ..., "cubic-bezier(x1, y1, x2, y2)".
std::optional<Easing> EasingValue(std::string_view text);
// "true" or "false".
std::optional<bool> Bool(std::string_view text);

}  // namespace Engine::UI::Parsing
