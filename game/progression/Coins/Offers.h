// The coin offer's table: the offers a period may have, how often each comes up, how long a period
// lasts and how long its offer is shown.
#pragma once

#include <array>
#include <cstdint>

namespace Coins {

class Offers {
public:
    Offers() = delete;

    // One offer: watch Ads rewarded ads and receive Coins coins. Weight is how often it is drawn,
    // against the sum of the table's weights. The empty offer (all zero) pays nothing and is never
    // shown.
    struct OfferParams {
        float Weight = 0;
        int Coins = 0;
        int Ads = 0;

        bool IsEmpty() const { return Coins <= 0 || Ads <= 0; }
        friend bool operator==(const OfferParams&, const OfferParams&) = default;
    };

    // In drawing order: a draw walks the rows from the first.
    static constexpr std::array<OfferParams, 8> OffersList = {{
        {1.0f, 6, 3},
        {1.0f, 8, 4},
        {1.0f, 10, 5},
        {0.5f, 6, 2},
        {0.5f, 8, 3},
        {0.5f, 10, 4},
        {0.25f, 10, 3},
        {0.1f, 10, 1},
    }};

    // Seconds from the start of one offer period to the earliest start of the next.
    static constexpr std::int64_t OFFER_DELAY_SEC = 86400;
    // Seconds from the start of a period during which its offer is shown.
    static constexpr std::int64_t OFFER_TIME_SEC = 10800;
};

}  // namespace Coins
