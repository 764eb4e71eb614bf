// The older lobby display, over the 3D hub: the movement part of the lobby (sticks, Run/Walk, Fly,
// Interact, the dash flash and the water mark), a pop-up that names a counter as it rises, the
// tournament's button and the claim of the day's stars. It keeps a daily-task panel filled but
// hidden, and refreshes it every second (which also moves the profile on to a new day's task).
//
// The claim button shows while the day's task is done and its stars are not yet taken, and is
// tested in code too: a press requests the star claim only then. Once the stars are taken the
// button keeps its authored display and does nothing. Hiding removes the subscriptions and stops
// every routine. Main thread only.
#pragma once

#include "engine/core/Routine.h"
#include "engine/ui/StyleProperties.h"
#include "game/core/Core/BusSubscriptions.h"
#include "game/core/Types/CharacterName.h"
#include "game/core/Types/Counter.h"
#include "game/core/UI/UIComponent.h"
#include "game/screens/UIComponents/JoystickDisplay.h"
#include "game/screens/UIComponents/LobbyMovement.h"
#include "game/screens/UIComponents/MovementButtons.h"

namespace UIComponents {

class LobbyComponent : public UI::UIComponent, public LobbyMovementMembers {
public:
    // How long a counter's pop-up stays up, seconds.
    static constexpr float COUNTER_TIME = 2.0f;
    // The task timer's period, seconds.
    static constexpr float TIMER_TICK = 1.0f;

    LobbyComponent();
    ~LobbyComponent() override;

private:
    void OnShow();
    void OnHide();
    void SetDailyTask();
    void SetDailyTimer();
    Engine::Routine HandleTaskTimer();
    void HandleCounter(Types::Counter counter);
    void ClaimStars();

    LobbyMovement _movement{*this, Run, Walk};
    Core::BusSubscriptions _bus;
};

}  // namespace UIComponents
