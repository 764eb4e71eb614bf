// Registry of vending machine marker points.
#pragma once

#include "game/core/Registries/Registry.h"

namespace Registries {

class VendingPointsRegistry : public Registry<VendingPointsRegistry> {};

}  // namespace Registries
