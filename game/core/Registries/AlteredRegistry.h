// Registry of the altered characters.
#pragma once

#include "game/core/Registries/Registry.h"

namespace Registries {

class AlteredRegistry : public Registry<AlteredRegistry> {};

}  // namespace Registries
