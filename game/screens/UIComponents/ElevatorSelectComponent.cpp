/*
 * Turns each of the three buttons into a state change and leaves the choice in GameState for
 * whoever handles it. A private ride sets IsPrivateSession and asks for a key, a join sets
 * IsJoiningSession and SessionKey, and a public ride writes neither. The fields are written before
 * the event is raised, so its handlers can already read them.
 */
#include "game/screens/UIComponents/ElevatorSelectComponent.h"

#include <string>

#include "engine/ui/TextField.h"
#include "game/core/Attributes/MultiplayerAttributes.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Core::EventEmitter;
using Types::State;

ElevatorSelectComponent::ElevatorSelectComponent() {
    SetAfterEnable([this] { OnShow(); });
}

bool ElevatorSelectComponent::IsUsableKey(std::string_view key) {
    // A key of exactly MAX_KEY_LENGTH bytes still passes.
    if (key.empty() || key == KEY_PLACEHOLDER || key.size() > MAX_KEY_LENGTH) return false;
    for (const char c : key) {
        // Tabs, line breaks and DEL fail here. So does each byte from 0x80 up, whether char is
        // signed or not: 0xE9 is read as -23, below 0x20, or as 233, above 0x7e.
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

std::string ElevatorSelectComponent::VersionText() {
    return "MULTIPLAYER VERSION " + std::to_string(Attributes::MultiplayerAttributes::VERSION);
}

void ElevatorSelectComponent::OnShow() {
    ScreenElements::OnClick(*this, "RidePublicButton", [this] { RidePublic(); });
    ScreenElements::OnClick(*this, "RidePrivateButton", [this] { RidePrivate(); });
    ScreenElements::OnClick(*this, "JoinButton", [this] { Join(); });
    ScreenElements::SetText(*this, "VersionLabel", VersionText());
    if (const Core::GameState* game = Core::GameState::Current()) {
        ScreenElements::SetText(*this, "CoinsLabel", std::to_string(game->Coins()));
    }
    // The cast gives null for a missing element as well as for one that is not a text field.
    if (auto* field = dynamic_cast<Engine::UI::TextField*>(ScreenElements::Find(*this, "ElevatorKeyField"))) {
        // Each showing starts from the placeholder, which IsUsableKey refuses, so Join on an
        // untouched field only shakes.
        field->SetValueWithoutNotify(KEY_PLACEHOLDER);
        // Typing stops where a key would no longer be usable; pasting is checked by Join.
        field->maxLength = static_cast<int>(MAX_KEY_LENGTH);
    }
}

void ElevatorSelectComponent::RidePublic() {
    Core::IAnalytics::Current().LogEvent("ride_public_elevator");
    EventEmitter::EmitStateChange(State::MultiplayerStart);
}

void ElevatorSelectComponent::RidePrivate() {
    Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    // Refused before IsPrivateSession is set, so the press leaves the game state unchanged.
    if (game->Coins() <= 0) {
        ScreenElements::Shake(*this, "Coins");
        Core::IAnalytics::Current().LogEvent("ride_private_elevator_fail");
        return;
    }
    game->IsPrivateSession = true;
    EventEmitter::EmitStateChange(State::MultiplayerGenerateKey);
}

void ElevatorSelectComponent::Join() {
    Core::GameState* game = Core::GameState::Current();
    auto* field = dynamic_cast<Engine::UI::TextField*>(ScreenElements::Find(*this, "ElevatorKeyField"));
    if (!game || !field) return;
    const std::string key = field->value();
    if (!IsUsableKey(key)) {
        ScreenElements::Shake(*this, "ElevatorKey");
        Core::IAnalytics::Current().LogEvent("join_private_elevator_fail");
        return;
    }
    game->IsJoiningSession = true;
    game->SessionKey = key;
    Core::IAnalytics::Current().LogEvent("join_private_elevator");
    EventEmitter::EmitStateChange(State::MultiplayerStart);
}

}  // namespace UIComponents
