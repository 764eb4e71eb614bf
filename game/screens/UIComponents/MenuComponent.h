// The main menu's way into the game: Play takes the player to the lobby. The character picker, the
// skins, the unlock and the store buttons come with the menu's own screen; until then they do
// nothing. Main thread only.
#pragma once

#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class MenuComponent : public UI::UIComponent {
public:
    MenuComponent();
};

}  // namespace UIComponents
