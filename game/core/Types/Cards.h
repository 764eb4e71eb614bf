// Run-modifier cards held in a run's stack and hand.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(Cards, NeuthPlus, MachineComplexityPlus, BoxPlus, AlteredPlus, DiscPlus, HeartPlus, AlteredAttackPlus,
                  TV, SpeedPlus, TechPlus, BeingSmall, AlteredsCoordination, AlteredSpeedPlus, CheckSpeed, Blizzard);

}  // namespace Types
