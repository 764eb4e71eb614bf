// Adds its object to registry R while enabled (through Add and Remove, so R's count event fires).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Registries {

template <class R>
class RegisterBehavior : public Engine::Component {
protected:
    void OnEnable() override { R::Add(&gameObject()); }
    void OnDisable() override { R::Remove(&gameObject()); }
};

}  // namespace Registries
