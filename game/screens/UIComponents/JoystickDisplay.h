// The on-screen sticks of a screen that lets the player move in the world: each ring jumps under
// the finger that goes down on its half of the screen, its knob leans towards the finger as it
// drags, and both go back to rest in their lower corner when the finger lifts.
//
// A display only: it follows the touch input's tap, movement and release events and raises
// nothing. The owning screen subscribes it while shown and looks every element up by name at each
// event, so a tree built afresh for each showing needs nothing more. Geometry is in panel units;
// the events' screen pixels (bottom-left origin) are scaled by the panel's screen-to-panel
// conversion, which adds no origin shift, so offsets convert like positions. Rings and knobs are
// placed by their `left` and `bottom` offsets: a ring within the screen's root, a knob within its
// ring. Main thread only.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "game/core/Core/BusSubscriptions.h"

namespace Engine::UI {
class VisualElement;
}

namespace UI {
class UIComponent;
}

namespace UIComponents {

class JoystickDisplay {
public:
    static constexpr float JOYSTICK_WIDTH = 125.0f;       // side of a ring
    static constexpr float JOYSTICK_INNER_WIDTH = 50.0f;  // side of a knob
    // From a ring's corner to its centre, and the finger travel per axis that pulls a knob to the rim.
    static constexpr float HALF_WIDTH = JOYSTICK_WIDTH / 2;
    // The knob offset that centres it in its ring; also its travel per axis from the centre.
    static constexpr float KNOB_TRAVEL = (JOYSTICK_WIDTH - JOYSTICK_INNER_WIDTH) / 2;
    // A ring at rest sits this far from the bottom edge and from its side edge.
    static constexpr float REST_MARGIN = 50.0f;

    static constexpr std::string_view LEFT = "JoystickLeft";
    static constexpr std::string_view LEFT_INNER = "JoystickLeftInner";
    static constexpr std::string_view RIGHT = "JoystickRight";
    static constexpr std::string_view RIGHT_INNER = "JoystickRightInner";

    // The wardrobe turns the camera only; every other screen with sticks has both.
    enum class Sticks { Both, RightOnly };

    JoystickDisplay(UI::UIComponent& screen, Sticks sticks = Sticks::Both);
    ~JoystickDisplay();
    JoystickDisplay(const JoystickDisplay&) = delete;
    JoystickDisplay& operator=(const JoystickDisplay&) = delete;

    // In the screen's show and hide actions. Subscribing twice is refused: a tap would move twice.
    void Subscribe();
    void Unsubscribe();

    // Runs before a tap of either stick moves its ring (the in-run display ends its hint there).
    std::function<void()> BeforeTap;

    // position: screen pixels from the lower-left corner; offset: screen pixels from where the
    // finger went down.
    void HandleLeftTap(Engine::Vector2 position);
    void HandleLeftJoystickMovement(Engine::Vector2 offset);
    void HandleLeftUntap();
    void HandleRightTap(Engine::Vector2 position);
    void HandleRightJoystickMovement(Engine::Vector2 offset);
    void HandleRightUntap();

private:
    // Lists every bus event followed while shown, with its handler; from the constructor.
    void ListSubscriptions();
    Engine::UI::VisualElement* Find(std::string_view name) const;
    Engine::Vector2 ToPanel(Engine::Vector2 screenPixels) const;
    void CentreRingAt(std::string_view ring, Engine::Vector2 screenPosition);
    void LeanKnob(std::string_view knob, Engine::Vector2 screenOffset);
    void Rest(std::string_view ring, std::string_view knob, float left);

    UI::UIComponent& _screen;
    Sticks _sticks;
    Core::BusSubscriptions _bus;
};

}  // namespace UIComponents
