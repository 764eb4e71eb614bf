// Checkpoints of the ball challenge level; the names go to analytics.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(ZurezorLevelStage, Stage1 = 0, Stage2, Stage3, Stage4, Stage5, Stage6, Stage7, Stage8, Stage9,
                  Stage10, Stage11, Stage12, Stage13, Stage14, Stage15 = 14, Last = 15);

}  // namespace Types
