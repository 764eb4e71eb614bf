// What the banking and lost-oil screens share: the floor reached, and the run's unbanked oil counted
// down to nothing (on the banking screen while the banked oil counts up to its new total), after
// which the screen moves on by itself.
//
// Timeline from the showing: the start values hold HOLD_TIME seconds, run linearly over
// ANIMATION_TIME seconds of fixed steps (landing on their exact end values on the last one), hold
// HOLD_TIME more, and then Init is requested when the ride came from the online exit-reason screen,
// else ScoreboardInit. The values are read from GameState: AnimationUnsafeOil and, banking,
// AnimationHomeOil and Oil. The screen has no button and no bus subscription; hiding it stops the
// count. Main thread only.
#pragma once

#include <string_view>

#include "engine/core/Routine.h"
#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class OilCountComponent : public UI::UIComponent {
public:
    // The length of the count, seconds of fixed steps.
    static constexpr float ANIMATION_TIME = 0.5f;
    // The pauses before and after the count, seconds.
    static constexpr float HOLD_TIME = 0.5f;

protected:
    // `banking`: the home oil counts up beside the unbanked oil.
    explicit OilCountComponent(bool banking);

    void FixedUpdate() override;

private:
    void OnShow();
    void SetAmount(std::string_view name, int value);
    // The labels at the count's progress `t`, from 0 (the start values) to 1 (the end values).
    void SetAmounts(float t);
    Engine::Routine Count();

    const bool _banking;
    // Seconds of the count still to run; 0 when no count runs.
    float _animationTime = 0;
};

// The banking screen: the oil has been banked by whoever asked for it.
class SaveOilComponent : public OilCountComponent {
public:
    SaveOilComponent() : OilCountComponent(true) {}
};

// The lost-oil screen: nothing is banked.
class LoseOilComponent : public OilCountComponent {
public:
    LoseOilComponent() : OilCountComponent(false) {}
};

}  // namespace UIComponents
