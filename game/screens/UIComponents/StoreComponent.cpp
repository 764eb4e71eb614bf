/*
 * Binds the store's buttons whenever the screen is enabled and keeps the offer panel current from
 * a repeating routine. Both ad buttons go through the one _adReward, and the coins are paid inside
 * the callback handed to it, not on the click. Disabling the screen expires that request, so a
 * reward asked for in one showing cannot pay in a later one. The callbacks look up GameState and
 * OfferController again when the reward arrives and do nothing if one they need is gone.
 */
#include "game/screens/UIComponents/StoreComponent.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/EnumNames.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Sound/Sfx.h"
#include "game/progression/Coins/OfferController.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Coins::OfferController;
using ScreenElements::Balance;

StoreComponent::StoreComponent() {
    SetAfterEnable([this] { OnShow(); });
    SetBeforeDisable([this] { _adReward.Expire(); });
}

void StoreComponent::OnShow() {
    const auto bind = [this](const char* name, std::function<void()> action) {
        ScreenElements::OnClick(*this, name, Sound::Sfx::WithSfx(Types::SClip::Click, std::move(action)));
    };
    bind("Back", [] {
        const Core::GameState* game = Core::GameState::Current();
        if (!game) return;
        // The log shows the raw prevState, while the state emitted is what GetPrevState makes of
        // it, so the two can differ.
        Engine::Log::Info("LOGS " + std::string(Engine::ToString(game->prevState)));
        Core::EventEmitter::EmitStateChange(game->GetPrevState());
    });
    bind("GetCoin", [this] { WatchForCoin(); });
    bind("GetCoinOffer", [this] { WatchForOffer(); });
    ScreenElements::ShowBalance(*this, Balance::Coins);
    StartRoutine(KeepRefreshing());
}

void StoreComponent::WatchForCoin() {
    _adReward.Ask(Types::State::Store, [this] {
        Core::GameState* game = Core::GameState::Current();
        if (!game) return;
        game->GainCoins(1);
        Core::IAnalytics::Current().LogEvent("get_coin_ad");
        ScreenElements::ShowBalance(*this, Balance::Coins);
    });
}

void StoreComponent::WatchForOffer() {
    OfferController* offers = OfferController::Current();
    const Core::GameState* asked = Core::GameState::Current();
    // Checked before the ad is asked for, so nobody watches an ad towards an offer that is not
    // there.
    if (!offers || !asked || !offers->HasOffer()) return;
    // The period the ad is watched for: should another have begun by the time it pays, it pays
    // nothing towards either.
    const std::int64_t period = asked->OfferTimestamp();
    // The period is captured by value, as it was at the click; IsOpen compares against that one
    // when the reward comes in.
    _adReward.Ask(Types::State::Store, [this, period] {
        OfferController* offer = OfferController::Current();
        Core::GameState* game = Core::GameState::Current();
        if (!offer || !game || !offer->IsOpen(period)) return;
        // Counts down to the grant: with 3 ads left, three rewards take the count to 2, 1 and 0,
        // and the third one pays the coins and marks the offer taken.
        game->SetOfferAdsCount(game->OfferAdsCount() - 1);
        Core::IAnalytics::Current().LogEvent("offer_ad");
        if (game->OfferAdsCount() <= 0) {
            Core::IAnalytics::Current().LogEvent("get_coins_ad_offer");
            game->GainCoins(offer->GetOffer().Coins);
            game->SetIsOfferTaken(true);
            ScreenElements::ShowBalance(*this, Balance::Coins);
        }
        // Redraws at once, so the new count does not wait up to a second for the routine's next
        // pass.
        RefreshOffer();
    });
}

void StoreComponent::RefreshOffer() {
    OfferController* offers = OfferController::Current();
    const bool open = offers && offers->HasOffer();
    // Toggled before the early return, so an offer that has run out is also hidden by the next
    // redraw.
    Toggle(ScreenElements::Find(*this, "Offer"), open);
    if (!open) return;
    const Coins::Offers::OfferParams offer = offers->GetOffer();
    ScreenElements::SetText(*this, "OfferCoinsLabel", Engine::Format("Get {0}", offer.Coins));
    ScreenElements::SetText(*this, "OfferAdsLabel", Engine::Format("for {0}", offer.Ads));
    if (const Core::GameState* game = Core::GameState::Current()) {
        ScreenElements::SetText(*this, "OfferAdsCount", std::to_string(game->OfferAdsCount()));
    }
    // The escaped colons are literal text between the fields: 3725 seconds left reads "Time
    // remaining 01:02:05".
    const auto left = Engine::TimeSpan::FromSeconds(static_cast<double>(offers->SecondsLeft()));
    ScreenElements::SetText(*this, "OfferTimer", Engine::Format("Time remaining {0:hh\\:mm\\:ss}", left));
}

// Redraws before it waits, so the first pass fills the panel without a second's delay. The loop
// has no exit of its own; it runs until the screen's routines are stopped.
Engine::Routine StoreComponent::KeepRefreshing() {
    for (;;) {
        RefreshOffer();
        co_await Engine::WaitForSeconds(REFRESH_SECONDS);
    }
}

}  // namespace UIComponents
