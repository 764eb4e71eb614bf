// The coin store. For now it offers the way back: Back returns to the screen the player came from
// (GameState::GetPrevState, so the lobby and the passes are set up again rather than shown bare),
// and the death screen, entered again from here, keeps its respawn price. Main thread only.
#pragma once

#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class StoreComponent : public UI::UIComponent {
public:
    StoreComponent();
};

}  // namespace UIComponents
