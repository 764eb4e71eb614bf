// The coin store on the scene's own copy: a coin for each ad watched, the timed offer with its
// labels and count-down, its ads counted down to the grant, the single reward whatever happens
// between the tap and the ad's end, and the way back.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/Common/Timestamp.h"
#include "game/progression/Coins/OfferController.h"
#include "game/screens/UIComponents/StoreComponent.h"
#include "tests/game/screens/RunScreenSupport.h"
#include "tests/game/screens/ScreenLayoutSupport.h"

using Common::Timestamp;
using Types::State;

namespace {

constexpr std::int64_t NOW = 1'780'000'000;

class StoreComponentTest : public Testing::RunScreenFixture<UIComponents::StoreComponent> {
protected:
    void SetUp() override {
        RunScreenFixture::SetUp();
        Timestamp::SetClockForTests(NOW);
        offers = Engine::GameObject::Create("Offers")->AddComponent<Coins::OfferController>();
    }
    // In the store with `coins`, opened from `from`.
    void InStore(int coins, State from = State::Menu) {
        Game().SetCoins(coins);
        Game().prevState = from;
        Game().state = State::Store;
        Show();
    }
    // A period, started `ago` seconds before now, whose offer pays `coins` for `ads` ads, with
    // `adsToGo` of them still to watch.
    void OfferPeriod(int coins, int ads, std::int64_t ago, int adsToGo) {
        for (std::int64_t start = NOW - ago;; --start) {
            Game().SetOfferTimestamp(start);
            const auto offer = offers->GetOffer();
            if (offer.Coins == coins && offer.Ads == ads) break;
            ASSERT_GT(start, NOW - ago - 10000) << "no period start near now draws " << coins << " for " << ads;
        }
        Timestamp::SetClockForTests(Game().OfferTimestamp() + ago);
        Game().SetOfferAdsCount(adsToGo);
        Game().SetIsOfferTaken(false);
    }
    // One offer ad watched to its end.
    void WatchOfferAd() {
        Tap("GetCoinOffer");
        FinishAd(true);
    }

    Coins::OfferController* offers = nullptr;
};

}  // namespace

TEST_F(StoreComponentTest, EachAdWatchedPaysOneCoinAndOneClosedEarlyPaysNothing) {
    InStore(5);
    EXPECT_EQ(Text("CoinsCount"), "5");
    Testing::BusRecorder sounds(Core::EventEmitter::OnSound);
    Tap("GetCoin");
    EXPECT_EQ(sounds.Texts(), std::vector<std::string>{"OnSound(Click)"});
    EXPECT_EQ(Game().Coins(), 5) << "nothing before the ad ends";
    FinishAd(true);
    EXPECT_EQ(Game().Coins(), 6);
    EXPECT_EQ(Text("CoinsCount"), "6");

    Tap("GetCoin");
    FinishAd(false);
    EXPECT_EQ(Game().Coins(), 6);
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"ad_request_rewarded", "get_coin_ad", "ad_request_rewarded"}));
    EXPECT_EQ(Requests(), std::vector<std::string>{});
}

TEST_F(StoreComponentTest, TheOfferShowsItsCoinsItsAdsTheAdsToGoAndTheTimeLeftCountingDown) {
    OfferPeriod(8, 4, 10000, 3);
    InStore(0);
    EXPECT_TRUE(Displayed("Offer"));
    EXPECT_EQ(Text("OfferCoinsLabel"), "Get 8");
    EXPECT_EQ(Text("OfferAdsLabel"), "for 4");
    EXPECT_EQ(Text("OfferAdsCount"), "3");
    EXPECT_EQ(Text("OfferTimer"), "Time remaining 00:13:20");

    // Redrawn once a second from the clock, while the store stays open.
    Timestamp::SetClockForTests(Game().OfferTimestamp() + 10001);
    Step(30, 1.0 / 60.0);
    EXPECT_EQ(Text("OfferTimer"), "Time remaining 00:13:20") << "not before the second is up";
    Step(31, 1.0 / 60.0);
    EXPECT_EQ(Text("OfferTimer"), "Time remaining 00:13:19");

    // Its hours run out with the store open: the offer goes at the next redraw.
    Timestamp::SetClockForTests(Game().OfferTimestamp() + 10801);
    Step(61, 1.0 / 60.0);
    EXPECT_FALSE(Displayed("Offer"));
}

TEST_F(StoreComponentTest, AFreshProfileSeesAnOfferStartedAtItsFirstLook) {
    ASSERT_EQ(Game().OfferTimestamp(), 0);
    InStore(0);
    EXPECT_TRUE(Displayed("Offer"));
    EXPECT_EQ(Game().OfferTimestamp(), NOW);
    const auto offer = offers->GetOffer();
    EXPECT_EQ(Text("OfferCoinsLabel"), "Get " + std::to_string(offer.Coins));
    EXPECT_EQ(Text("OfferAdsCount"), std::to_string(offer.Ads));
    EXPECT_EQ(Text("OfferTimer"), "Time remaining 03:00:00");
}

TEST_F(StoreComponentTest, TheOffersAdsCountDownToTheGrantWhichHidesTheOffer) {
    OfferPeriod(8, 4, 60, 4);
    InStore(2);
    for (int watched = 1; watched <= 3; ++watched) {
        WatchOfferAd();
        EXPECT_EQ(Game().OfferAdsCount(), 4 - watched);
        EXPECT_EQ(Text("OfferAdsCount"), std::to_string(4 - watched));
        EXPECT_EQ(Game().Coins(), 2);
    }
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"ad_request_rewarded", "offer_ad", "ad_request_rewarded",
                                                     "offer_ad", "ad_request_rewarded", "offer_ad"}));
    WatchOfferAd();
    EXPECT_EQ(Game().Coins(), 10);
    EXPECT_EQ(Text("CoinsCount"), "10");
    EXPECT_TRUE(Game().IsOfferTaken());
    EXPECT_FALSE(Displayed("Offer"));
    const std::vector<std::string> all = Analytics();
    EXPECT_EQ(std::vector<std::string>(all.end() - 3, all.end()),
              (std::vector<std::string>{"ad_request_rewarded", "offer_ad", "get_coins_ad_offer"}));

    // Taken for the rest of the period, even within its hours.
    ShowOther();
    InStore(10);
    EXPECT_FALSE(Displayed("Offer"));
}

TEST_F(StoreComponentTest, AnOfferAdPaysOnceAndOnlyWhileItsPeriodsOfferIsOpen) {
    struct Case {
        const char* what;
        std::function<void()> between;  // after the tap, before the ad ends
        int taps;
    };
    const Case cases[] = {
        {"a double tap: one ad, one reward", [] {}, 2},
        {"its hours ran out while the ad played", [] { Timestamp::SetClockForTests(Game().OfferTimestamp() + 10801); },
         1},
        {"a new period began while the ad played",
         [] {
             Timestamp::SetClockForTests(Game().OfferTimestamp() + 86401);
             Step(61, 1.0 / 60.0);
         },
         1},
        {"the store was left while the ad played", [this] { ShowOther(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OfferPeriod(10, 1, 60, 1);
        InStore(0);
        const std::int64_t period = Game().OfferTimestamp();
        for (int tap = 0; tap < c.taps; ++tap) Tap("GetCoinOffer");
        c.between();
        const bool late = c.taps == 1;
        const int adsToGo = Game().OfferAdsCount();
        FinishAd(true);
        FinishAd(true);
        if (late) {
            EXPECT_EQ(Game().Coins(), 0);
            EXPECT_EQ(Game().OfferAdsCount(), adsToGo);
            EXPECT_EQ(Game().IsOfferTaken(), false);
        } else {
            EXPECT_EQ(Game().Coins(), 10);
            EXPECT_EQ(Game().OfferTimestamp(), period);
        }
        ShowOther();
    }
}

TEST_F(StoreComponentTest, WatchingForTheOfferOnceItsHoursHaveRunOutAsksForNoAd) {
    OfferPeriod(8, 4, 10799, 4);
    InStore(0);
    ASSERT_TRUE(Displayed("Offer"));
    // Between two redraws: the button is still there, the offer is not.
    Timestamp::SetClockForTests(Game().OfferTimestamp() + 10801);
    Tap("GetCoinOffer");
    FinishAd(true);
    EXPECT_EQ(Analytics(), std::vector<std::string>{});
    EXPECT_EQ(Game().OfferAdsCount(), 4);
    EXPECT_EQ(Game().Coins(), 0);
}

TEST_F(StoreComponentTest, BackGoesToTheScreenTheStoreWasOpenedFrom) {
    for (State from : {State::Menu, State::Lobby, State::Death, State::Battlepass}) {
        SCOPED_TRACE(Engine::ToString(from));
        InStore(3, from);
        Tap("Back");
        ShowOther();
    }
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Menu", "LobbyInit", "Death", "BattlepassInit"}));
    EXPECT_EQ(Game().Coins(), 3);
}

TEST_F(StoreComponentTest, ButtonsStayInTheSafeAreaUncoveredAndNoTextRunsOffItsBox) {
    // The widest texts: the largest offer, a full count-down and coins in four digits.
    OfferPeriod(10, 5, 0, 5);
    for (const Testing::ScreenSize& size : Testing::SCREEN_SIZES) {
        SCOPED_TRACE(size.what);
        Testing::UseScreenSize(size);
        InStore(8888);
        ASSERT_TRUE(Displayed("Offer"));
        const Engine::UI::Rect safe = SafeBox();
        for (const char* button : {"Back", "GetCoin", "GetCoinOffer"}) EXPECT_EQ(Misplaced(button, safe), "") << button;
        EXPECT_EQ(Overflowing(), std::vector<std::string>{});
        ShowOther();
    }
    Engine::UI::Panel::ResetSafeArea();
}
