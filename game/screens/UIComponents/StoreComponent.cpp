#include "game/screens/UIComponents/StoreComponent.h"

#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

StoreComponent::StoreComponent() {
    SetAfterEnable([this] {
        ScreenElements::OnClick(*this, "Back", [] {
            const Core::GameState* game = Core::GameState::Current();
            if (!game) return;
            const Types::State back = game->GetPrevState();
            Engine::Log::Info("LOGS " + std::string(Engine::ToString(game->prevState)));
            Core::EventEmitter::EmitStateChange(back);
        });
    });
}

}  // namespace UIComponents
