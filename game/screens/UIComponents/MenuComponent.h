// The main menu over the character carousel: the chosen character's ratings, credit line, lock and
// skins, the banked currencies, and the ways on (Go to the lobby, the unlock screen, the skins menu,
// the coin store). The carousel owns the choice; the menu asks it to page and redraws on
// OnCharacterSet.
//
// Go tests the lock itself rather than trusting that a locked character's Go was hidden: a locked
// character only shakes the lock block. A character missing from a table shows nothing in that
// place and is logged. Main thread only.
#pragma once

#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class MenuComponent : public UI::UIComponent {
public:
    MenuComponent();

    void SetCharacter();
    void SetOil();
    void SetMind();
    void SetCoins();
    void SetStars();

private:
    void OnShow();
    void OnHide();
    void Go();
    void OpenUnlock();
};

}  // namespace UIComponents
