// The wardrobe's screen: only the right stick's display, with which the player turns the camera
// round the character (the camera rig works in this state too), and Exit, which raises
// OnWardrobeExit and changes nothing else. The left stick has no display here. Main thread only.
#pragma once

#include "game/core/UI/UIComponent.h"
#include "game/screens/UIComponents/JoystickDisplay.h"

namespace UIComponents {

class WardrobeComponent : public UI::UIComponent {
public:
    static constexpr float JOYSTICK_WIDTH = JoystickDisplay::JOYSTICK_WIDTH;
    static constexpr float JOYSTICK_INNER_WIDTH = JoystickDisplay::JOYSTICK_INNER_WIDTH;

    WardrobeComponent();

    void HandleRightTap(Engine::Vector2 position) { _joysticks.HandleRightTap(position); }
    void HandleRightJoystickMovement(Engine::Vector2 offset) { _joysticks.HandleRightJoystickMovement(offset); }
    void HandleRightUntap() { _joysticks.HandleRightUntap(); }

private:
    JoystickDisplay _joysticks{*this, JoystickDisplay::Sticks::RightOnly};
};

}  // namespace UIComponents
