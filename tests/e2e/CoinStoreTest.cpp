// Coins earned in the coin store by the real executable, as a player earns them: from the menu's
// plus into the store, an ad watched for one coin and the last ad of the timed offer for its coins,
// each closed with the advert's own button once it may be, then back to the menu; the saved
// profile then holds the coins and the offer taken.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "RunSupport.h"

using Testing::Execute;
using Testing::RunResult;
using Testing::Traced;

namespace {

class CoinStoreTest : public Testing::RunFixture {};

// An ad watched to its end: a development build pays it at once, as the engine's editor does;
// any other plays the house advert, closed once it may be.
std::string WatchedToTheEnd() {
#ifdef HALVANE_DEV_BUILD
    return "";
#else
    return R"({"wait": 5.2}, {"tap": "Skip"},)";
#endif
}

TEST_F(CoinStoreTest, AnAdForACoinAndTheOffersLastAdPayAndTheProfileKeepsThem) {
    // Two coins, and an offer that began a minute ago with one ad still to watch.
    const long begun = static_cast<long>(std::time(nullptr)) - 60;
    PrepareProfile(
        {{"Coins", "2"}, {"OfferTimestamp", std::to_string(begun)}, {"OfferAdsCount", "1"}, {"IsOfferTaken", "0"}});
    const std::string ad = WatchedToTheEnd();
    const int adSteps = ad.empty() ? 0 : 2;
    std::ofstream(dir / "store.json") << R"([
        {"expect": {"state": "Menu", "screen": "Menu"}, "within": 2},
        {"wait": 0.5},
        {"tap": "PlusButton"},
        {"expect": {"state": "Store", "screen": "Store"}, "within": 1},
        {"expect": {"label": "CoinsCount", "text": "2"}},
        {"expect": {"label": "OfferAdsCount", "text": "1"}},
        {"tap": "GetCoin"},)" + ad + R"(
        {"expect": {"label": "CoinsCount", "text": "3"}, "within": 1},
        {"tap": "GetCoinOffer"},)" + ad + R"(
        {"expect": {"field": "IsOfferTaken", "equals": true}, "within": 1},
        {"tap": "Back"},
        {"expect": {"state": "Menu", "screen": "Menu"}, "within": 1}
    ])";
    const std::vector<nlohmann::json> lines =
        PlayScenario((dir / "store.json").string(), 12 + 2 * adSteps, "--fixed-dt 0.02 --trace analytics");
    for (const char* event : {"get_coin_ad", "offer_ad", "get_coins_ad_offer"}) {
        EXPECT_EQ(Traced(lines, "analytics", event).size(), 1u) << event;
    }

    const RunResult dump = Execute("--dump-profile " + Profile());
    ASSERT_EQ(dump.code, 0);
    const nlohmann::json saved = nlohmann::json::parse(dump.out, nullptr, false);
    // One coin for the ad, and the offer's 6, 8 or 10 (whichever this period drew).
    const int coins = saved.value("Coins", 0);
    EXPECT_TRUE(coins == 3 + 6 || coins == 3 + 8 || coins == 3 + 10) << coins;
    EXPECT_EQ(saved.value("IsOfferTaken", 0), 1);
    EXPECT_EQ(saved.value("OfferTimestamp", 0L), begun) << "the same period";
}

}  // namespace
