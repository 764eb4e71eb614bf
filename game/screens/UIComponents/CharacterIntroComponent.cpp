/*
 * Shows the display name of GameState's current character and wires Next to leave the
 * introduction; the target state is worked out when Next is pressed, not when the screen opens.
 */
#include "game/screens/UIComponents/CharacterIntroComponent.h"

#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Common/Once.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Types::State;

CharacterIntroComponent::CharacterIntroComponent() {
    SetAfterEnable([this] {
        const Core::GameState* game = Core::GameState::Current();
        if (!game) return;
        const std::string_view* name = Attributes::CharactersAttributes::NAMES_MAP.Find(game->Character);
        // A missing name is logged and shown as empty text; Next is bound all the same.
        if (!name) {
            Engine::Log::Error("CharacterIntro: no display name for " + std::string(Engine::ToString(game->Character)));
        }
        ScreenElements::SetText(*this, "Name", name ? std::string(*name) : std::string());
        // A fresh guard each showing: a second tap while the next state loads does nothing.
        auto once = Common::Once::Make([] {
            const Core::GameState* now = Core::GameState::Current();
            if (!now) return;
            const State back = now->prevState;
            // After CharacterUnlock, going back would reopen the unlock screen for a character
            // just bought, so the lobby takes its place; from another state, say Menu, Next
            // returns there.
            Core::EventEmitter::EmitStateChange(back == State::CharacterUnlock ? State::LobbyInit : back);
        });
        ScreenElements::OnClick(*this, "Next", once->DoOnce());
    });
}

}  // namespace UIComponents
