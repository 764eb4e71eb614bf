// Sound clips of the sound player.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(SClip, LightsOff, SlideProjector, Elevator, Crack, Disc, Flute, Click, Whoosh, Snap);

}  // namespace Types
