// Progress of a leaderboard upload.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(ScoreSubmitState, Uploading, Success, Fail);

}  // namespace Types
