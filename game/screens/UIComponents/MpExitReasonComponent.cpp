/*
 * Turns the run state's exit reason into one line of text and writes it to the label each time the
 * screen is enabled.
 */
#include "game/screens/UIComponents/MpExitReasonComponent.h"

#include "game/core/Core/GameState.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

MpExitReasonComponent::MpExitReasonComponent() {
    SetAfterEnable([this] { OnShow(); });
}

std::string MpExitReasonComponent::ReasonText(Types::MpExitReason reason) {
    switch (reason) {
        case Types::MpExitReason::GameNotFound:
            return "Game not found";
        case Types::MpExitReason::GameIsFull:
            return "Game is full";
        case Types::MpExitReason::Fail:
            return "You failed";
        case Types::MpExitReason::Success:
            return "You succeed";
        // None lands here, as does any reason later added to the enum without a case of its own.
        default:
            return "Failed to connect";
    }
}

void MpExitReasonComponent::OnShow() {
    const Core::GameState* game = Core::GameState::Current();
    // With no run state the reason counts as None, so the label reads "Failed to connect" and is
    // never left blank.
    ScreenElements::SetText(*this, "Label", ReasonText(game ? game->MpExitReason : Types::MpExitReason::None));
}

}  // namespace UIComponents
