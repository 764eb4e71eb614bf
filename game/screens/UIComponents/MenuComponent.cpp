#include "game/screens/UIComponents/MenuComponent.h"

#include "game/core/Core/EventEmitter.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

MenuComponent::MenuComponent() {
    SetAfterEnable([this] {
        ScreenElements::OnClick(*this, "Play", [] { Core::EventEmitter::EmitStateChange(Types::State::LobbyInit); });
    });
}

}  // namespace UIComponents
