// The templates of the floor's three exits: a walk-in volume on a lit floor pad with a sign above it
// whose boards and labels the exit shows and hides.
#pragma once

namespace Content {

inline constexpr const char* NEXT_LEVEL_EXIT_TEMPLATE = "NextLevelTrigger";
inline constexpr const char* RETURN_EXIT_TEMPLATE = "ReturnTrigger";
inline constexpr const char* DOUBLE_RETURN_EXIT_TEMPLATE = "DoubleReturnTrigger";

void RegisterExitTemplates();

}  // namespace Content
