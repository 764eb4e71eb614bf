// The movement part of the lobby displays (the current one and the older one): the two sticks,
// the Run/Walk button with its picture (not for the characters without it), Fly for the flying
// character, Interact while something is in reach, the dash flash of the player's own character
// and the water mark polled every LONG_TICK. The owning screen subscribes it while shown, binds it
// at each showing and starts its water routine on itself. Main thread only.
#pragma once

#include "engine/core/Routine.h"
#include "engine/ui/StyleProperties.h"
#include "game/core/Core/BusSubscriptions.h"
#include "game/core/UI/UIComponent.h"
#include "game/screens/UIComponents/JoystickDisplay.h"
#include "game/screens/UIComponents/MovementButtons.h"

namespace UIComponents {

// What both lobby displays carry for their movement part: the authored pictures of the Run/Walk
// button (`Run` while the character walks, a press starting the run; `Walk` while it runs) and the
// movement's constants.
struct LobbyMovementMembers {
    Engine::UI::PictureRef Run;
    Engine::UI::PictureRef Walk;

    // Characters without the Run/Walk button.
    static constexpr auto NO_RUN_CHARACTERS = MovementButtons::NO_RUN_CHARACTERS;
    static constexpr float JOYSTICK_WIDTH = JoystickDisplay::JOYSTICK_WIDTH;
    static constexpr float JOYSTICK_INNER_WIDTH = JoystickDisplay::JOYSTICK_INNER_WIDTH;
    // The water mark's poll, seconds of game time.
    static constexpr float LONG_TICK = 0.5f;
    // How long the dash flash shows, seconds.
    static constexpr float FLASH_TIME = 0.2f;
};

class LobbyMovement {
public:
    static constexpr float LONG_TICK = LobbyMovementMembers::LONG_TICK;
    static constexpr float FLASH_TIME = LobbyMovementMembers::FLASH_TIME;

    // `run` and `walk` are the screen's authored pictures, read at each use.
    LobbyMovement(UI::UIComponent& screen, const Engine::UI::PictureRef& run, const Engine::UI::PictureRef& walk);
    LobbyMovement(const LobbyMovement&) = delete;
    LobbyMovement& operator=(const LobbyMovement&) = delete;

    // The sticks, OnReach and OnDashEffect.
    void Subscribe();
    void Unsubscribe();
    // Run, Interact and Fly of this showing.
    void Bind();
    Engine::Routine HandleWater();

private:
    void ToggleRun();
    void SetRunPicture();
    void HandleReach(bool reach);
    void HandleDashEffect(int id);

    UI::UIComponent& _screen;
    const Engine::UI::PictureRef& _run;
    const Engine::UI::PictureRef& _walk;
    JoystickDisplay _joysticks;
    Core::BusSubscriptions _bus;
};

}  // namespace UIComponents
