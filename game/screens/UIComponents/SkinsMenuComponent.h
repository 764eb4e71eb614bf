// The skins menu over the character carousel: steps through the chosen character's skin slots
// (the carousel's model wears the slot shown), tells each slot's number, credit line, star price
// and challenge, unlocks a skin with stars, exchanges a customisable slot's picture with the
// gallery, and goes to the lobby wearing the slot shown.
//
// Every purchase and pick is checked in code, not only hidden on the screen: a skin owned already
// is never paid for again (a second tap, or the skin's other slot), short stars or an open
// challenge pay nothing and shake what is missing, Go on a slot not owned only shakes the lock,
// and the gallery buttons act only on a customisable slot that is owned. A picture taken from the
// gallery is read by the bounded picture reader (the texture controller's business): a refused one
// changes nothing and touches nothing saved. Main thread only.
#pragma once

#include <initializer_list>
#include <string>

#include "game/core/Types/Skin.h"
#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class SkinsMenuComponent : public UI::UIComponent {
public:
    SkinsMenuComponent();

    void SetSkin();
    // Whether the slot shown now is owned.
    bool IsSkinUnlocked() const;
    void SetCounter();
    void SetCustomButtons();
    void OpenPathModal(const std::string& path);
    void SetOil();
    void SetMind();
    void SetCoins();
    void SetStars();

private:
    void OnShow();
    void OnHide();
    void Step(int step);
    void Go();
    void UnlockWithStars();
    // The slot shown now: its skin, and whether it takes a custom picture; false without a slot.
    bool Slot(Types::Skin& skin, bool& custom) const;
    void QueueShake(std::initializer_list<const char*> names);
};

}  // namespace UIComponents
