// The colour keywords of CSS and SVG ("red", "cornflowerblue", "rebeccapurple", all 148), the one
// table every reader of colour text in the engine and the game looks names up in.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Color.h"

namespace Engine::UI {

// The opaque colour named `name`, case-insensitively ("Red", "RED"); nothing for any other text,
// spaces included (readers trim first). "transparent" is not a name here: readers treat it as a
// keyword of their own.
std::optional<Color> NamedColor(std::string_view name);

}  // namespace Engine::UI
