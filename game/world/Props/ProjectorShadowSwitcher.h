// A projected blob shadow, kept only at the pretty graphics setting.
#pragma once

#include "game/world/Props/PrettyGraphicsOnly.h"

namespace Props {

class ProjectorShadowSwitcher : public PrettyGraphicsOnly {};

}  // namespace Props
