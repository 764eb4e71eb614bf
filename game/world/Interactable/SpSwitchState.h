// The light switch's state in single-player play. A write that takes the time above zero from zero
// or below turns the floor dark (GameState::IsLightOn false, OnLightToggle, then the lights-off
// sound); a write that brings a positive time to zero or below turns the lights back on
// (IsLightOn true, OnLightToggle). Other writes only store the time.
#pragma once

#include "game/world/Interactable/ISwitchState.h"

namespace Interactable {

class SpSwitchState : public ISwitchState {
public:
    float GetLightsOffTime() override { return _lightsOffTime; }
    void SetLightsOffTime(float value) override;

private:
    float _lightsOffTime = 0;
};

}  // namespace Interactable
