// A lamp of the main assembly: lit with the floor's lights, as the floors' bulb lamps are.
#pragma once

#include "game/world/Props/BulbLamp.h"

namespace Vexlos {

class Lamp final : public Props::BulbLamp {};

}  // namespace Vexlos
