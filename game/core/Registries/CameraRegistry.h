// Registry of the scene's cameras.
#pragma once

#include "game/core/Registries/Registry.h"

namespace Registries {

class CameraRegistry : public Registry<CameraRegistry> {};

}  // namespace Registries
