// Lets the character's other components hook its enabling and disabling (the camera rig does).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace Traits {

class ToggleBehavior : public Engine::Component {
public:
    std::vector<std::function<void()>> OnEnableChain;
    std::vector<std::function<void()>> OnDisableChain;

protected:
    void OnEnable() override {
        for (auto& callback : OnEnableChain) callback();
    }
    void OnDisable() override {
        for (auto& callback : OnDisableChain) callback();
    }
};

}  // namespace Traits
