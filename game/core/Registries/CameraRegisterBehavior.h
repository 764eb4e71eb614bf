// Adds its object to the CameraRegistry while enabled.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Registries/CameraRegistry.h"

namespace Registries {

class CameraRegisterBehavior : public Engine::Component {
protected:
    void OnEnable() override { CameraRegistry::Add(&gameObject()); }
    void OnDisable() override { CameraRegistry::Remove(&gameObject()); }
};

}  // namespace Registries
