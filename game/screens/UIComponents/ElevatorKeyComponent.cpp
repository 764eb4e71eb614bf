/*
 * Wires the two buttons and fills the two labels each time the screen is enabled, taking the key
 * from GameState::SessionKey. A copy reads the key again at the press rather than from the label,
 * and the start only logs and raises MultiplayerStart, leaving the stored key as it is.
 */
#include "game/screens/UIComponents/ElevatorKeyComponent.h"

#include "engine/core/Log.h"
#include "engine/render/Clipboard.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/screens/UIComponents/ElevatorSelectComponent.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

ElevatorKeyComponent::ElevatorKeyComponent() {
    SetAfterEnable([this] { OnShow(); });
}

void ElevatorKeyComponent::OnShow() {
    ScreenElements::OnClick(*this, "CopyKey", [this] { CopyKey(); });
    ScreenElements::OnClick(*this, "Start", [this] { StartRide(); });
    ScreenElements::SetText(*this, "VersionLabel", ElevatorSelectComponent::VersionText());
    // With no current game the key label keeps the text it had.
    if (const Core::GameState* game = Core::GameState::Current()) {
        ScreenElements::SetText(*this, "ElevatorKeyLabel", game->SessionKey);
    }
}

void ElevatorKeyComponent::CopyKey() {
    Core::IAnalytics::Current().LogEvent("copy_private_elevator_key");
    const Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    // A failed copy ends as a warning in the log; key and screen stay as they are.
    if (Engine::Status copied = Engine::Clipboard::SetText(game->SessionKey); !copied.IsOk()) {
        Engine::Log::Warning("ElevatorKey: " + copied.Error());
    }
}

void ElevatorKeyComponent::StartRide() {
    Core::IAnalytics::Current().LogEvent("start_private_elevator");
    Core::EventEmitter::EmitStateChange(Types::State::MultiplayerStart);
}

}  // namespace UIComponents
