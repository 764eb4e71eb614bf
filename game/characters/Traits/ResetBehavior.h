// Puts a player character back at the origin when it touches a reset volume (it fell out of the world).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"

namespace Traits {

class ResetBehavior : public Engine::Component {
public:
    static constexpr const char* RESET_TAG = "Reset";
    static constexpr Engine::Vector3 RESET_POSITION{0, 0.05f, 0};

    Engine::Ref<Engine::CharacterController> Controller;

    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Traits
