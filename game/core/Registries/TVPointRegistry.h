// Registry of TV marker points.
#pragma once

#include "game/core/Registries/Registry.h"

namespace Registries {

class TVPointRegistry : public Registry<TVPointRegistry> {};

}  // namespace Registries
