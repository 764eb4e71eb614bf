// The timed coin offer: where a draw lands along the weighted table and how often each row comes
// up, the same offer for the same period start on every call and after a restart, and the
// periods: started at the first look a day after the last, shown for three hours and until taken.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Coins/OfferController.h"
#include "game/progression/Coins/Offers.h"
#include "tests/game/core/ProfileTestSupport.h"

using Coins::OfferController;
using Coins::Offers;
using Common::Timestamp;

namespace {

// Some day in 2026, as the wall clock reads it.
constexpr std::int64_t NOW = 1'780'000'000;

int RowOf(const Offers::OfferParams& offer) {
    for (size_t i = 0; i < Offers::OffersList.size(); ++i) {
        if (Offers::OffersList[i] == offer) return static_cast<int>(i);
    }
    return -1;
}

class CoinOfferTest : public Testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        game = MakeGameState();
        offers = MakeController();
        Timestamp::SetClockForTests(NOW);
    }
    static OfferController* MakeController() {
        return Engine::GameObject::Create("Services")->AddComponent<OfferController>();
    }
    // A saved period as a player's profile might hold it.
    void Period(std::int64_t start, int adsToGo, bool taken = false) {
        game->SetOfferTimestamp(start);
        game->SetOfferAdsCount(adsToGo);
        game->SetIsOfferTaken(taken);
    }

    Core::GameState* game = nullptr;
    OfferController* offers = nullptr;
};

}  // namespace

TEST(CoinOfferDraw, EachRowTakesItsWeightsStretchOfTheRangeAndNoDrawMissesThemAll) {
    struct Case {
        float u;
        int row;
    };
    constexpr float SUM = 4.85f;
    const Case cases[] = {
        {0.0f, 0},
        {0.999f / SUM, 0},
        {1.001f / SUM, 1},
        {2.5f / SUM, 2},
        {3.0f / SUM, 3},
        {3.999f / SUM, 4},
        {4.49f / SUM, 5},
        {4.5f / SUM, 6},
        {4.751f / SUM, 7},
        // The largest draw short of 1 still lands on the last row.
        {std::nextafter(1.0f, 0.0f), 7},
        // Past the range: no row, the empty offer.
        {1.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("u = " + std::to_string(c.u));
        const Offers::OfferParams offer = OfferController::Pick(c.u);
        EXPECT_EQ(RowOf(offer), c.row);
        EXPECT_EQ(offer.IsEmpty(), c.row < 0);
    }
}

TEST(CoinOfferDraw, PeriodStartsDrawEachRowAsOftenAsItsWeightSays) {
    constexpr int PERIODS = 200'000;
    std::array<int, Offers::OffersList.size()> drawn{};
    for (int i = 0; i < PERIODS; ++i) {
        Engine::Random random(static_cast<std::uint64_t>(NOW + i));
        const float u = OfferController::FirstDraw(random);
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        const int row = RowOf(OfferController::Pick(u));
        ASSERT_GE(row, 0) << "period start " << NOW + i;
        ++drawn[static_cast<size_t>(row)];
    }
    for (size_t row = 0; row < drawn.size(); ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_NEAR(static_cast<double>(drawn[row]) / PERIODS, Offers::OffersList[row].Weight / 4.85, 0.004);
    }
}

TEST_F(CoinOfferTest, APeriodKeepsItsOfferOnEveryLookAndAfterARestart) {
    std::array<int, 4> rows{};
    const std::int64_t starts[] = {NOW, NOW + 1, NOW + 86401, 1};
    for (size_t i = 0; i < rows.size(); ++i) {
        game->SetOfferTimestamp(starts[i]);
        rows[i] = RowOf(offers->GetOffer());
        ASSERT_GE(rows[i], 0);
        for (int look = 0; look < 3; ++look) EXPECT_EQ(RowOf(offers->GetOffer()), rows[i]);
    }
    // The rows the shipped generator draws for these starts: a change here would swap the offer
    // of every player's running period when the game is updated.
    EXPECT_EQ(rows, (std::array<int, 4>{5, 4, 1, 3}));

    game->SetOfferTimestamp(NOW);
    game = Restart();
    offers = MakeController();
    EXPECT_EQ(game->OfferTimestamp(), NOW);
    EXPECT_EQ(RowOf(offers->GetOffer()), rows[0]);
}

TEST_F(CoinOfferTest, ALookStartsAPeriodADayAfterTheLastAndShowsItsOfferForThreeHoursUntilTaken) {
    struct Case {
        const char* what;
        std::int64_t start;  // the saved period's start, as seconds before now
        bool taken;
        bool shown;
        bool starts;  // a new period begins at this look
    };
    constexpr std::int64_t FRESH = -1;  // a profile that never saw an offer
    const Case cases[] = {
        {"a fresh profile's first look", FRESH, false, true, true},
        {"at the period's start", 0, false, true, false},
        {"the last second of its three hours", 10800, false, true, false},
        {"a second past them", 10801, false, false, false},
        {"a day after the start", 86400, false, false, false},
        {"a second past the day", 86401, false, true, true},
        {"taken within its three hours", 600, true, false, false},
        {"taken, a day later", 86401, true, true, true},
        {"taken, much later", 40 * 86400, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int64_t start = c.start == FRESH ? 0 : NOW - c.start;
        Period(start, c.start == FRESH ? -1 : 2, c.taken);
        EXPECT_EQ(offers->HasOffer(), c.shown);
        if (c.starts) {
            EXPECT_EQ(game->OfferTimestamp(), NOW);
            EXPECT_FALSE(game->IsOfferTaken());
            EXPECT_EQ(game->OfferAdsCount(), offers->GetOffer().Ads);
            EXPECT_GT(game->OfferAdsCount(), 0);
        } else {
            EXPECT_EQ(game->OfferTimestamp(), start) << "the period is kept";
            EXPECT_EQ(game->IsOfferTaken(), c.taken);
            EXPECT_EQ(game->OfferAdsCount(), 2);
        }
        EXPECT_EQ(offers->SecondsLeft(), game->OfferTimestamp() + 10800 - NOW);
    }
}

TEST_F(CoinOfferTest, TheStartedPeriodIsSavedAndAnAdCountsOnlyTowardsItWhileItsOfferIsOpen) {
    Period(0, -1);
    ASSERT_TRUE(offers->HasOffer());
    EXPECT_TRUE(offers->IsOpen(NOW));
    EXPECT_FALSE(offers->IsOpen(NOW - 86401)) << "an ad asked for in the period before";

    game = Restart();
    offers = MakeController();
    EXPECT_EQ(game->OfferTimestamp(), NOW);
    EXPECT_EQ(game->OfferAdsCount(), offers->GetOffer().Ads);

    Timestamp::SetClockForTests(NOW + 10801);
    EXPECT_FALSE(offers->IsOpen(NOW)) << "its three hours are over";
    Timestamp::SetClockForTests(NOW + 60);
    game->SetIsOfferTaken(true);
    EXPECT_FALSE(offers->IsOpen(NOW)) << "taken";
}
