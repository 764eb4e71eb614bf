/*
 * Sells the item held in GameState's PreviewItem, which browsing changes and every purchase reads.
 * The three ways to pay end in the same Give, which adds the item and leaves the screen, so each
 * has to settle its payment before calling it. Price is the one source for both the label and the
 * oil charged. An ad purchase goes through _adReward, which is expired when the screen is
 * disabled.
 */
#include "game/screens/UIComponents/VendingComponent.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/EnumNames.h"
#include "game/core/Attributes/ItemsStats.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Sound/Sfx.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Core::EventEmitter;
using ScreenElements::Find;
using Types::Items;

namespace {

// One more of the shown item for this run, logged under `event`, and back to where the machine
// was opened from.
void Give(const char* event) {
    // Takes no payment itself: callers get here after a successful spend or a paid ad. The item is
    // whatever PreviewItem holds at this moment.
    Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    Core::IAnalytics::Current().LogStringEvent(event, "item", Engine::ToString(game->PreviewItem));
    game->ItemsCount[game->PreviewItem] += 1;
    EventEmitter::EmitStateChange(game->prevState);
}

}  // namespace

int VendingComponent::Price(Items item, int roomIndex) {
    const std::int64_t base = Attributes::ItemsStats::PRICE[item];
    // A negative shift count would be undefined, so the index is held at 0 from below.
    const int doublings = std::max(roomIndex, 0);
    // A price below zero would pay oil out; none is authored, and none is charged.
    if (base <= 0) return 0;
    // Past 62 doublings the shift itself would overflow; any positive base is past the cap by then.
    if (doublings >= 62 || base > (std::int64_t{MAX_PRICE} >> doublings)) return MAX_PRICE;
    // The cap test above shifts MAX_PRICE down instead of the base up, so it cannot overflow, and
    // what passes it fits an int. A base of 50 at index 3 costs 400; a base of 3 at index 30
    // exceeds 2147483647 >> 30, which is 1, and costs MAX_PRICE.
    return static_cast<int>(base << doublings);
}

VendingComponent::VendingComponent() {
    SetAfterEnable([this] { OnShow(); });
    SetBeforeDisable([this] { _adReward.Expire(); });
}

void VendingComponent::OnShow() {
    // The ad button is bound below on both copies, so hiding it here is what withholds the ad.
    Toggle(Find(*this, "Ad"), !IsMultiplayer);
    const auto bind = [this](const char* name, std::function<void()> action) {
        ScreenElements::OnClick(*this, name, Sound::Sfx::WithSfx(Types::SClip::Click, std::move(action)));
    };
    bind("Next", [this] { Browse(1); });
    bind("Prev", [this] { Browse(-1); });
    bind("PayByOil", [this] { BuyWithOil(); });
    bind("PayByCoin", [this] { BuyWithCoin(); });
    bind("PayByAd", [this] { _adReward.Ask(Types::State::Vending, [] { Give("get_vending_item_by_ad"); }); });
    bind("Back", [] {
        if (const Core::GameState* game = Core::GameState::Current()) EventEmitter::EmitStateChange(game->prevState);
    });
    // Written once a showing: browsing changes neither amount, and a purchase leaves the screen.
    if (const Core::GameState* game = Core::GameState::Current()) {
        ScreenElements::SetText(*this, "OilCount", std::to_string(game->UnsafeOil));
        ScreenElements::SetText(*this, "CoinsCount", std::to_string(game->Coins()));
    }
    FillPrice();
}

void VendingComponent::Browse(int step) {
    Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    // Signed on purpose: stepping back from index 0 passes through -1, which an unsigned type
    // would turn into a huge number.
    constexpr auto count = static_cast<std::int64_t>(Engine::EnumNames<Items>::COUNT);
    const auto index = static_cast<std::int64_t>(Engine::EnumNames<Items>::IndexOf(game->PreviewItem));
    // Adding count before the second remainder wraps both ways: with 5 items, -1 becomes 4 and 5
    // becomes 0. It steps through positions in the list of names, not enumerator values, so gaps
    // between values would do no harm.
    game->PreviewItem =
        Engine::EnumNames<Items>::Values()[static_cast<size_t>(((index + step) % count + count) % count)];
    // Raised after PreviewItem is written, because the event carries no item and a listener has to
    // read it from there.
    EventEmitter::EmitPreviewItemSet();
    FillPrice();
}

void VendingComponent::BuyWithOil() {
    Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    // Worked out from the same item and floor as the label in FillPrice, so the charge matches the
    // price shown.
    const int price = Price(game->PreviewItem, game->RoomIndex);
    if (!game->SpendOil(price)) {
        ScreenElements::Shake(*this, "Oil");
        return;
    }
    Give("get_vending_item_by_oil");
}

void VendingComponent::BuyWithCoin() {
    Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    // One coin whatever the item or floor; the doubling applies to oil alone.
    if (!game->SpendCoins(1)) {
        ScreenElements::Shake(*this, "Coins");
        return;
    }
    Give("get_vending_item_by_coin");
}

void VendingComponent::FillPrice() {
    if (const Core::GameState* game = Core::GameState::Current()) {
        ScreenElements::SetText(*this, "PriceCount", std::to_string(Price(game->PreviewItem, game->RoomIndex)));
    }
}

}  // namespace UIComponents
