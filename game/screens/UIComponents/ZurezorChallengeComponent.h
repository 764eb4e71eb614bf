// The ball challenge's display over the course: the two sticks, the stop button that brakes while
// held, the score (stage reached - falls), a goal flash at each new stage and the counter pop-up.
//
// While shown it follows the sticks' touch events, the checkpoints and the counters; hiding drops
// the subscriptions and stops every routine, and the next showing starts from the authored tree.
// Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "game/core/Core/BusSubscriptions.h"
#include "game/core/Types/Counter.h"
#include "game/core/UI/UIComponent.h"
#include "game/screens/UIComponents/JoystickDisplay.h"

namespace UIComponents {

class ZurezorChallengeComponent : public UI::UIComponent {
public:
    static constexpr float GOAL_EFFECT_TIME = 0.5f;
    static constexpr float COUNTER_TIME = 2.0f;

    ZurezorChallengeComponent();
    ~ZurezorChallengeComponent() override;

    // "{stage} - {falls}", as both ball-challenge screens show it; "0 - 0" without a GameState.
    static std::string ScoreText();

    // After the screen's own timers: one brake request per fixed step while the stop button is held.
    void FixedUpdate() override;

private:
    void OnShow();
    void OnHide();
    void BindStop();
    void HandleCheckpoint();
    void HandleCounter(Types::Counter counter);

    JoystickDisplay _joysticks{*this};
    Core::BusSubscriptions _bus;
    bool _braking = false;
};

}  // namespace UIComponents
