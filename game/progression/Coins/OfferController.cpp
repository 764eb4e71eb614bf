/*
 * Decides whether the timed coin offer is open and which table row it is. HasOffer alone moves the
 * profile to a new period; the other methods read the stored start time. GetOffer rebuilds the
 * generator from that time and takes its first draw, so the row itself need not be saved.
 */
#include "game/progression/Coins/OfferController.h"

#include "game/core/Common/Timestamp.h"
#include "game/core/Core/GameState.h"

namespace Coins {

constexpr std::int64_t OFFER_DELAY_SEC = Offers::OFFER_DELAY_SEC;
constexpr std::int64_t OFFER_TIME_SEC = Offers::OFFER_TIME_SEC;

void OfferController::Awake() { BecomeCurrent(); }

bool OfferController::HasOffer() {
    Core::GameState* game = Core::GameState::Current();
    if (!game) return false;
    const std::int64_t now = Common::Timestamp::Get();
    // Strictly more than the delay: a period begun at 1000 is still current at 87400 and gives way
    // at 87401. The new start must be stored before GetOffer is called, because it seeds the draw.
    if (now - game->OfferTimestamp() > OFFER_DELAY_SEC) {
        game->SetOfferTimestamp(now);
        game->SetIsOfferTaken(false);
        game->SetOfferAdsCount(GetOffer().Ads);
    }
    return IsOpen(game->OfferTimestamp());
}

bool OfferController::IsOpen(std::int64_t periodStart) const {
    const Core::GameState* game = Core::GameState::Current();
    if (!game || game->OfferTimestamp() != periodStart || game->IsOfferTaken()) return false;
    if (Common::Timestamp::Get() - periodStart > OFFER_TIME_SEC) return false;
    return !GetOffer().IsEmpty();
}

// At exactly 0 the offer still counts as open in IsOpen; it closes one second later, at -1.
std::int64_t OfferController::SecondsLeft() const {
    const Core::GameState* game = Core::GameState::Current();
    const std::int64_t start = game ? game->OfferTimestamp() : 0;
    return start + OFFER_TIME_SEC - Common::Timestamp::Get();
}

Offers::OfferParams OfferController::GetOffer() const {
    if (!Core::GameState::Current()) return {};
    Engine::Random random = GetRandom();
    return Pick(FirstDraw(random));
}

Engine::Random OfferController::GetRandom() const {
    const Core::GameState* game = Core::GameState::Current();
    return Engine::Random(static_cast<std::uint64_t>(game ? game->OfferTimestamp() : 0));
}

float OfferController::FirstDraw(Engine::Random& random) {
    // The top 24 bits: every such fraction is exact in a float, and the largest is below 1.
    return static_cast<float>(random.NextUInt64() >> 40) * 0x1p-24f;
}

// The weights sum to about 4.85, so u = 0.7 gives r of about 3.395, which falls between 3 and 3.5:
// the fourth row, 6 coins for 2 ads.
Offers::OfferParams OfferController::Pick(float u) {
    float sum = 0;
    for (const Offers::OfferParams& row : Offers::OffersList) sum += row.Weight;
    const float r = sum * u;
    float low = 0;
    for (const Offers::OfferParams& row : Offers::OffersList) {
        if (low <= r && r < low + row.Weight) return row;
        low += row.Weight;
    }
    return {};
}

}  // namespace Coins
