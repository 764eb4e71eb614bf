// The templates of the run items placed in the world: the alarm clock and the banana peel.
#pragma once

namespace Content {

inline constexpr const char* ALARM_TEMPLATE = "Alarm";
inline constexpr const char* BANANA_TEMPLATE = "BananaPeel";

void RegisterRunItemTemplates();

}  // namespace Content
