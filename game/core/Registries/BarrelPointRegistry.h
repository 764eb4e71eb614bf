// Registry of barrel marker points.
#pragma once

#include "game/core/Registries/Registry.h"

namespace Registries {

class BarrelPointRegistry : public Registry<BarrelPointRegistry> {};

}  // namespace Registries
