// An outline drawn around a prop, kept only at the pretty graphics setting.
#pragma once

#include "game/world/Props/PrettyGraphicsOnly.h"

namespace Props {

class OutlineToggle : public PrettyGraphicsOnly {};

}  // namespace Props
