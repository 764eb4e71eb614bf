// The upload screen: the upload's progress and result, until the state machine moves on. The
// document shows "Uploading" as it opens; OnScoreSubmitStateChange, followed while shown, switches
// the panels. No buttons. Main thread only.
#pragma once

#include "game/core/Core/BusSubscriptions.h"
#include "game/core/Types/ScoreSubmitState.h"
#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class ScoreboardSubmitComponent : public UI::UIComponent {
public:
    ScoreboardSubmitComponent();

    void HandleStatus(Types::ScoreSubmitState state);

private:
    Core::BusSubscriptions _bus;
};

}  // namespace UIComponents
