// Registry of item-box marker points.
#pragma once

#include "game/core/Registries/Registry.h"

namespace Registries {

class ItemBoxPointRegistry : public Registry<ItemBoxPointRegistry> {};

}  // namespace Registries
