/*
 * Maps each ScoreSubmitState from the bus to one of three panels and hides the other two; it
 * starts no upload and requests no state.
 */
#include "game/screens/UIComponents/ScoreboardSubmitComponent.h"

#include "game/core/Core/EventEmitter.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using ScreenElements::Find;
using Types::ScoreSubmitState;

ScoreboardSubmitComponent::ScoreboardSubmitComponent() {
    _bus.Follow(this, Core::EventEmitter::OnScoreSubmitStateChange, &ScoreboardSubmitComponent::HandleStatus);
    // Without a tree there is nothing to switch, so the bus is left alone; unsubscribing on
    // disable is unconditional.
    SetAfterEnable([this] {
        if (Root()) _bus.Subscribe();
    });
    SetBeforeDisable([this] { _bus.Unsubscribe(); });
}

void ScoreboardSubmitComponent::HandleStatus(ScoreSubmitState state) {
    if (!Root()) return;
    Toggle(Find(*this, "Uploading"), state == ScoreSubmitState::Uploading);
    Toggle(Find(*this, "Success"), state == ScoreSubmitState::Success);
    Toggle(Find(*this, "Fail"), state == ScoreSubmitState::Fail);
}

}  // namespace UIComponents
