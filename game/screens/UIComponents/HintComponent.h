// The hint overlay: a line of help pushed over the current screen with the line in its context
// ("HintLine"). A tap on Next or anywhere on the overlay, or five seconds left alone, closes it:
// whichever comes first pops it and raises OnHintNext, exactly once per showing, so the scripts
// counting hints go on. A context without the line shows an empty line and closes all the same.
#pragma once

#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class HintComponent : public UI::UIComponent {
public:
    // Seconds a hint stays when nobody taps it.
    static constexpr float SHOW_TIME = 5.0f;

    HintComponent();

private:
    void OnShow();
};

}  // namespace UIComponents
