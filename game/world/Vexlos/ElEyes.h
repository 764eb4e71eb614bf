// A pair of eyes that follow the first living character on every fixed step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class GameObject;
}

namespace Vexlos {

class ElEyes : public Engine::Component {
public:
    // Authored; either may be left empty.
    Engine::Ref<Engine::GameObject> EyeL;
    Engine::Ref<Engine::GameObject> EyeR;

private:
    void FixedUpdate() override;
};

}  // namespace Vexlos
