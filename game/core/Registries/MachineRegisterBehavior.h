// Adds its object to the MachineRegistry while enabled.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Registries/MachineRegistry.h"

namespace Registries {

class MachineRegisterBehavior : public Engine::Component {
protected:
    void OnEnable() override { MachineRegistry::Add(&gameObject()); }
    void OnDisable() override { MachineRegistry::Remove(&gameObject()); }
};

}  // namespace Registries
