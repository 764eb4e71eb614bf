// A shadow prop, kept only at the pretty graphics setting.
#pragma once

#include "game/world/Props/PrettyGraphicsOnly.h"

namespace Props {

class ShadowToggler : public PrettyGraphicsOnly {};

}  // namespace Props
