// The vending screen on the scene's own copies: prices by floor (and on floors deep enough to
// overflow a 32-bit price), buying with oil, a coin or an ad, the shortfalls, browsing with its
// wrap-round and events, the online copy without the ad, and the way back.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/screens/UIComponents/VendingComponent.h"
#include "tests/game/screens/RunScreenSupport.h"

using Core::EventEmitter;
using Types::Items;
using Types::State;
using UIComponents::VendingComponent;

namespace {

// Each test puts the run at a machine with AtMachine, shows the screen, taps its buttons and then
// reads the run's numbers beside the recorded state requests and analytics. Those records add up
// over a whole test, so a later check in the same test counts the earlier taps too.
class VendingComponentTest : public Testing::RunScreenFixture<VendingComponent> {
protected:
    // At a vending machine opened from Play, as entering Vending leaves the state.
    void AtMachine(Items item, int unsafeOil, int coins, int roomIndex = 0) {
        Game().PreviewItem = item;
        Game().UnsafeOil = unsafeOil;
        Game().SetCoins(coins);
        Game().RoomIndex = roomIndex;
        // A purchase or Back asks for this state, which is why the tests expect "Play" unless they
        // overwrite it after this call.
        Game().prevState = State::Play;
        Game().state = State::Vending;
    }
    // AtMachine leaves the item counts alone, so a second visit within one test starts from what
    // the first one bought.
    static int Held(Items item) { return Game().ItemsCount[item]; }
};

}  // namespace

TEST(VendingPrice, DoublesWithEveryFloorAndStopsAtTheLargestPrice) {
    struct Case {
        Items item;
        int roomIndex;
        int price;
    };
    // Each item is checked on both sides of its own limit. Beans start at 20: 20 x 2^26 =
    // 1,342,177,280 still fits an int, and one floor deeper does not. Banana starts at 10, so its
    // last exact price comes one floor later, at index 27.
    const Case cases[] = {
        {Items::Beans, 0, 20},
        {Items::Banana, 0, 10},
        {Items::HorseMilk, 1, 40},
        {Items::Beans, 3, 160},
        {Items::Banana, 3, 80},
        {Items::Alarm, 26, 20 << 26},
        {Items::Beans, 27, INT_MAX},  // 20 x 2^27 is past the largest int
        {Items::Banana, 27, 10 << 27},
        {Items::Banana, 28, INT_MAX},
        {Items::Beans, 31, INT_MAX},  // a 32-bit shift would wrap to 0 or below
        {Items::Beans, 62, INT_MAX},
        {Items::Beans, 64, INT_MAX},  // past any shift of a 64-bit number
        {Items::Beans, INT_MAX, INT_MAX},
        {Items::Beans, -3, 20},  // not a floor: no doubling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Engine::ToString(c.item)) + " on floor index " + std::to_string(c.roomIndex));
        EXPECT_EQ(VendingComponent::Price(c.item, c.roomIndex), c.price);
    }
}

TEST_F(VendingComponentTest, LabelsShowTheOilTheCoinsAndThisFloorsPrice) {
    // Banana at floor index 2 costs 10 x 2^2 = 40.
    AtMachine(Items::Banana, 55, 4, 2);
    Show();
    EXPECT_EQ(Text("OilCount"), "55");
    EXPECT_EQ(Text("CoinsCount"), "4");
    EXPECT_EQ(Text("PriceCount"), "40");
}

TEST_F(VendingComponentTest, OilBuysTheItemAtExactlyItsPriceAndGoesBack) {
    // The oil equals the price, 20 x 2^3 = 160, so a comparison that asked for more than the price
    // would fail here.
    AtMachine(Items::Beans, 160, 0, 3);
    Show();
    Testing::BusRecorder sounds(EventEmitter::OnSound);
    Tap("PayByOil");
    EXPECT_EQ(Game().UnsafeOil, 0);
    EXPECT_EQ(Held(Items::Beans), 1);
    EXPECT_EQ(Requests(), std::vector<std::string>{"Play"});
    EXPECT_EQ(Analytics(), std::vector<std::string>{"get_vending_item_by_oil(item=Beans)"});
    EXPECT_EQ(sounds.Texts(), std::vector<std::string>{"OnSound(Click)"});
}

TEST_F(VendingComponentTest, TooLittleOilShakesTheOilAndBuysNothing) {
    struct Case {
        const char* what;
        int unsafeOil, roomIndex;
    };
    // On floor index 27 a 32-bit price of beans wraps below zero: taking it away would give oil.
    for (Case c : {Case{"one short", 159, 3}, Case{"a floor whose price overflows 32 bits", 100, 27},
                   Case{"the deepest floor", INT_MAX - 1, INT_MAX}}) {
        SCOPED_TRACE(c.what);
        AtMachine(Items::Beans, c.unsafeOil, 0, c.roomIndex);
        Show();
        Tap("PayByOil");
        EXPECT_EQ(Game().UnsafeOil, c.unsafeOil);
        EXPECT_EQ(Held(Items::Beans), 0);
        EXPECT_TRUE(HasClass("Oil", "shake"));
        EXPECT_FALSE(HasClass("Coins", "shake"));
        ShowOther();
    }
    // Checked after the loop, this covers all three cases at once: none of them asked for a state
    // or logged a purchase.
    EXPECT_EQ(Requests(), std::vector<std::string>{});
    EXPECT_EQ(Analytics(), std::vector<std::string>{});
}

TEST_F(VendingComponentTest, ACoinBuysTheItemOnAnyFloorAndNoCoinShakesTheCoins) {
    // Floor index 40 puts the oil price at its cap and the player has no oil, yet one coin is
    // enough: the coin price does not grow with the floor.
    AtMachine(Items::Alarm, 0, 1, 40);
    Show();
    Tap("PayByCoin");
    EXPECT_EQ(Game().Coins(), 0);
    EXPECT_EQ(Held(Items::Alarm), 1);
    EXPECT_EQ(Requests(), std::vector<std::string>{"Play"});
    EXPECT_EQ(Analytics(), std::vector<std::string>{"get_vending_item_by_coin(item=Alarm)"});

    // The 500 oil would cover the alarm's 20 on this floor. That it stays untouched shows that the
    // coin button does not fall back on oil.
    AtMachine(Items::Alarm, 500, 0);
    Show();
    Tap("PayByCoin");
    EXPECT_EQ(Held(Items::Alarm), 1);
    EXPECT_EQ(Game().UnsafeOil, 500);
    EXPECT_TRUE(HasClass("Coins", "shake"));
    EXPECT_FALSE(HasClass("Oil", "shake"));
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(VendingComponentTest, BrowsingWrapsRoundAndTellsThePreviewCamera) {
    AtMachine(Items::Banana, 0, 0, 1);
    Show();
    // Created after Show, so it holds only what the taps cause. Both events land in one list,
    // which also fixes their order: the click sounds before the preview changes.
    Testing::BusRecorder bus(EventEmitter::OnPreviewItemSet, EventEmitter::OnSound);
    Tap("Next");
    EXPECT_EQ(Game().PreviewItem, Items::Beans);
    EXPECT_EQ(Text("PriceCount"), "40");
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnSound(Click)", "OnPreviewItemSet()"}));
    bus.Clear();
    Tap("Prev");
    EXPECT_EQ(Game().PreviewItem, Items::Banana);
    EXPECT_EQ(Text("PriceCount"), "20");
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnSound(Click)", "OnPreviewItemSet()"}));

    // Four steps from Banana pass the other three items and end on Banana again, so the walk
    // crosses the wrap wherever it lies.
    std::vector<std::string> seen;
    for (int step = 0; step < 4; ++step) {
        Tap("Next");
        seen.emplace_back(Engine::ToString(Game().PreviewItem));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Beans", "HorseMilk", "Alarm", "Banana"}));
    EXPECT_EQ(Requests(), std::vector<std::string>{}) << "browsing stays on the screen";
}

TEST_F(VendingComponentTest, TheAdGivesTheItemOnceRewardedAndOnlyWhileStillAtTheMachine) {
    // With no oil and no coins, only the ad can account for the item.
    AtMachine(Items::HorseMilk, 0, 0);
    Show();
    EXPECT_TRUE(Displayed("Ad"));
    Tap("PayByAd");
    EXPECT_EQ(Held(Items::HorseMilk), 0);
    FinishAd(true);
    EXPECT_EQ(Held(Items::HorseMilk), 1);
    EXPECT_EQ(Requests(), std::vector<std::string>{"Play"});
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"ad_request_rewarded", "get_vending_item_by_ad(item=HorseMilk)"}));

    // The player walked away before the ad ended: the reward would request a state from Play.
    Show();
    Tap("PayByAd");
    Game().state = State::Play;
    FinishAd(true);
    EXPECT_EQ(Held(Items::HorseMilk), 1);
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(VendingComponentTest, TheOnlineCopyOffersNoAdButSellsForOilAndCoins) {
    // Exactly one purchase of each kind: 10 oil is the banana's price at floor index 0, and one
    // coin pays for the second. Both taps fall in the same showing, as the first purchase only
    // records its request.
    AtMachine(Items::Banana, 10, 1);
    Show({.isMultiplayer = true});
    EXPECT_FALSE(Displayed("Ad"));
    Tap("PayByOil");
    Tap("PayByCoin");
    EXPECT_EQ(Held(Items::Banana), 2);
    EXPECT_EQ(Game().UnsafeOil, 0);
    EXPECT_EQ(Game().Coins(), 0);
}

TEST_F(VendingComponentTest, BackLeavesWithoutBuying) {
    AtMachine(Items::Beans, 100, 3);
    // Set after AtMachine, which would put Play back. A state other than Play shows that Back
    // follows prevState and not a fixed target.
    Game().prevState = State::TutorialV3;
    Show();
    Tap("Back");
    EXPECT_EQ(Requests(), std::vector<std::string>{"TutorialV3"});
    // Both the oil and the coins would have covered the beans, so the unchanged amounts show that
    // nothing was bought, not that nothing could be.
    EXPECT_EQ(Game().UnsafeOil, 100);
    EXPECT_EQ(Game().Coins(), 3);
    EXPECT_EQ(Held(Items::Beans), 0);
}
