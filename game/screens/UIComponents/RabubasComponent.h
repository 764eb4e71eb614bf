// The companion picker, over the companion scene's stage: a strip with a card per companion (None
// first), browsed with Prev and Next, whose focus the stage's figure follows; the battle-pass
// level with the experience towards the next one; the banked oil, mind and coins with the way to
// the store; and for the focused companion either its lock screen or its name with the pick
// button. Picking saves the companion that goes along on the following runs and returns to the
// battle pass. The picker opens on None every time.
//
// A locked companion is never picked, whatever the document shows: the pick is checked in code
// and refused with a shake of the lock screen. A handler requests its state last. Main thread
// only.
#pragma once

#include "engine/ui/StyleProperties.h"
#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class RabubasComponent : public UI::UIComponent {
public:
    RabubasComponent();

    // Authored pictures: the background of every card and the icon on it (the same for all).
    Engine::UI::PictureRef BpItem;
    Engine::UI::PictureRef RabubaSprite;

private:
    void OnShow();
    void BuildStrip();
    void Scroll();
    void ShowHeader();
    void ShowFocused();
    void Browse(int step);
    void Pick();
};

}  // namespace UIComponents
