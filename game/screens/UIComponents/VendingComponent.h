// The vending machine's screen on a floor: browse the run items (the vending scene's preview camera
// follows the one shown) and buy one with the run's unbanked oil, with one coin, or, except on the
// online scene's copy, with a rewarded ad. A purchase adds one of the item to the run and goes back
// to the state the machine was opened from; a shortfall shakes the counter concerned and buys
// nothing.
//
// The oil price doubles with every floor. It is worked out in 64 bits and held at MAX_PRICE, so a
// deep floor asks the most any run can hold instead of wrapping round to a price that gives oil
// back. An ad's reward pays once, and only while this showing lasts in Vending. Every button
// plays the click first. Main thread only.
#pragma once

#include <limits>

#include "game/core/Types/Items.h"
#include "game/core/UI/UIComponent.h"
#include "game/screens/UIComponents/ShowingReward.h"

namespace UIComponents {

class VendingComponent : public UI::UIComponent {
public:
    // Authored: the online scene's copy, which offers no ad.
    bool IsMultiplayer = false;

    // The largest oil price: the most unbanked oil a run can hold.
    static constexpr int MAX_PRICE = std::numeric_limits<int>::max();

    // The oil price of `item` on the floor `roomIndex` (0 the first; a negative index counts as 0):
    // its base price times 2 to the power of the index, at most MAX_PRICE.
    static int Price(Types::Items item, int roomIndex);

    VendingComponent();

private:
    void OnShow();
    void Browse(int step);
    void BuyWithOil();
    void BuyWithCoin();
    void FillPrice();

    ShowingReward _adReward;
};

}  // namespace UIComponents
