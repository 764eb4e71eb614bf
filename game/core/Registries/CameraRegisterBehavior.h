// Keeps its object in the CameraRegistry while enabled.
#pragma once

#include "game/core/Registries/CameraRegistry.h"
#include "game/core/Registries/RegisterBehavior.h"

namespace Registries {

class CameraRegisterBehavior : public RegisterBehavior<CameraRegistry> {};

}  // namespace Registries
