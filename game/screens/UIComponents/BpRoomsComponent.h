// The rooms-pass screen between rides, over the rooms-pass scene's model of the focused room: the
// strip of the four rooms with the battle-pass level that opens each, browsed with Prev and Next;
// the level with the experience towards the next; the banked oil, mind and coins; and for the
// focused room either its lock or its name with the pick that starts the ride there. After a
// level-up a showcase shakes the level and walks the strip over the rooms of the new level; every
// press is dropped while it runs.
//
// The pick tests the lock itself rather than trusting that a locked room's button is out of sight:
// a locked room is never handed to the ride, whatever the document hides. Main thread only.
#pragma once

#include <functional>
#include <string_view>

#include "engine/ui/StyleProperties.h"
#include "game/core/Types/BpRoom.h"
#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class BpRoomsComponent : public UI::UIComponent {
public:
    // Where the focused card's left edge stands in the strip, and a card's width with its margins.
    static constexpr float STRIP_ORIGIN = 216;
    static constexpr float STRIP_STEP = 144;
    static constexpr float BAR_WIDTH = 256;

    BpRoomsComponent();

    // Authored pictures: the background of every card and the icon of every card.
    Engine::UI::PictureRef BpItem;
    Engine::UI::PictureRef RoomSprite;

    bool IsShowcaseGoing() const { return _isShowcaseGoing; }

private:
    void OnShow();
    // Binds `name` through the showcase check and the click sound.
    void Bind(std::string_view name, std::function<void()> action);
    void BuildStrip();
    void Scroll();
    void ShowBalances();
    void ShowExperience();
    void ShowFocused();
    void Browse(int step);
    void Pick();
    void StartShowcase();

    Types::BpRoom Focused() const;

    bool _isShowcaseGoing = false;
};

}  // namespace UIComponents
