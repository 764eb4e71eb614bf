// The timed coin offer of the coin store: when an offer period starts, which offer it has, and
// whether its offer is still there to be earned.
//
// A period starts at the first look (HasOffer) more than OFFER_DELAY_SEC after the last one began;
// its offer is shown for its first OFFER_TIME_SEC and until it is taken. The period lives in the
// saved profile (OfferTimestamp, IsOfferTaken, OfferAdsCount), so it survives restarts; its offer
// is drawn again at every use from a generator seeded with the period's start second, which gives
// the same row on every call, run and device. Current is the loaded scene's instance. Main thread
// only.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "game/core/Common/Singleton.h"
#include "game/progression/Coins/Offers.h"

namespace Coins {

class OfferController : public Engine::Component, public Common::SceneSingleton<OfferController> {
public:
    // Whether the store shows the offer now. Starts a new period (and sets its ads to watch) when the
    // last one began more than OFFER_DELAY_SEC ago. A period whose draw found no offer shows none.
    // False without a GameState.
    bool HasOffer();
    // The offer of the current period; the empty offer without a GameState.
    Offers::OfferParams GetOffer() const;
    // A new generator seeded with the current period's start second (0 without a GameState).
    Engine::Random GetRandom() const;

    // Whether an ad towards the offer of the period that began at `periodStart` still counts: that
    // period is the current one, its offer is not empty, not taken and still within its
    // OFFER_TIME_SEC. Never starts a period, so a reward that arrives late, or a second one after
    // the grant, is turned away.
    bool IsOpen(std::int64_t periodStart) const;
    // Seconds the current period's offer has left to be shown (negative once it is over).
    std::int64_t SecondsLeft() const;

    // The row a draw of `u` (in [0, 1)) lands on along the summed weights; the empty offer when it
    // lands on none (only a rounding at the very top of the range can do that).
    static Offers::OfferParams Pick(float u);
    // The first number `random` gives, as a float in [0, 1) (never rounded up to 1).
    static float FirstDraw(Engine::Random& random);

protected:
    void Awake() override;
};

}  // namespace Coins
