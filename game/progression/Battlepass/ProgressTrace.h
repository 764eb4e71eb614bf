// The "progress" trace: experience granted, battle-pass level changes, unlocks (what, by which
// route, at what price) and picks of the character to ride, from whichever screen or rule made
// them. Nothing is formatted unless the category is switched on.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Trace.h"

namespace Battlepass::ProgressTrace {

inline constexpr std::string_view CATEGORY = "progress";

// Safe to call again.
void Register();
void Emit(std::string_view event, std::vector<Engine::TraceField> fields);

}  // namespace Battlepass::ProgressTrace
