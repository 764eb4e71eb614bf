// Lifetime achievement counters, saved under their names.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(Counter, CompletedMachines, HorseMilkDrunk, BananaSlip, PlaceAlarm, Evade, MaxFloorFinished,
                  FullTvWatch, AGrade, FGrade, Revive, RedFloppyDisk = 10, GreenFloppyDisk, BlueFloppyDisk,
                  BallLevelComplete = 13);

}  // namespace Types
