// The unlock screen of the chosen, locked character, over the carousel: its oil and mind prices
// with its counter goal, its coin price where it has a coin route, and the banked currencies.
// "Unlock" buys it with oil and mind once the goal is reached, "UnlockCoins" with coins at any
// time; either leads to the character's introduction. A shortfall shakes what is short and
// changes nothing.
//
// Both routes test in code what the screen shows: an owned character is not bought again, the coin
// route is refused to a character without one, and a price or goal missing from the tables is
// logged and sells nothing. The balance and the owned list of one purchase reach the profile in
// one save. No click sounds. Main thread only.
#pragma once

#include <initializer_list>

#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class CharacterUnlockComponent : public UI::UIComponent {
public:
    CharacterUnlockComponent();

    void SetCharacter();
    void SetOil();
    void SetMind();
    void SetCoins();
    void SetStars();

private:
    void OnShow();
    void OnHide();
    void UnlockWithOilAndMind();
    void UnlockWithCoins();
    // Adds the named elements of this showing to the next shake.
    void QueueShake(std::initializer_list<const char*> names);
};

}  // namespace UIComponents
