// Registry of disc marker points.
#pragma once

#include "game/core/Registries/Registry.h"

namespace Registries {

class DiscPointRegistry : public Registry<DiscPointRegistry> {};

}  // namespace Registries
