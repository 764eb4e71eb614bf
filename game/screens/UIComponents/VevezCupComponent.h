// The community tournament's information: its table and four videos opened in the system's
// browser (the screen stays up), and Ok back to the lobby, set up again (LobbyInit) since leaving
// it took its hub down. The addresses are authored settings; one the browser layer refuses is
// logged and nothing else changes. Main thread only.
#pragma once

#include <array>
#include <string>

#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class VevezCupComponent : public UI::UIComponent {
public:
    // Authored.
    std::string TableLink;
    std::array<std::string, 4> VideoLinks;

    VevezCupComponent();
};

}  // namespace UIComponents
