// Back in the main scene, how the last online session ended: one line, read from the run state's
// exit reason when the screen is shown. The state machine moves on by itself. No buttons, no bus
// subscriptions. Main thread only.
#pragma once

#include <string>

#include "game/core/Types/MpExitReason.h"
#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class MpExitReasonComponent : public UI::UIComponent {
public:
    MpExitReasonComponent();

    // "Game not found", "Game is full", "You failed", "You succeed"; "Failed to connect" for any
    // other reason, a session lost without one among them.
    static std::string ReasonText(Types::MpExitReason reason);

private:
    void OnShow();
};

}  // namespace UIComponents
