// The star claim of the day's task on the scene's own copy: its labels, the plain and the doubled
// claim with too few and enough coins, the claim refused when the task is not done or already paid,
// a second press in the half second before the screen leaves, and the star effect at the player's
// character half a second after a claim, dropped when the screen is hidden first.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/Common/Timestamp.h"
#include "game/progression/Daily/DailyCountersController.h"
#include "game/progression/Daily/DailyTaskController.h"
#include "game/screens/UIComponents/ClaimStarsComponent.h"
#include "tests/game/progression/DailyTestSupport.h"
#include "tests/game/screens/RunScreenSupport.h"

using Core::EventEmitter;
using Daily::DailyCounter;
using Daily::DailyCountersController;

namespace {

class ClaimStarsTest : public Testing::RunScreenFixture<UIComponents::ClaimStarsComponent> {
protected:
    void SetUp() override {
        RunScreenFixture::SetUp();
        // 2027-03-08, whose task is to evade the altered Eg 5 times, for 2 stars.
        Common::Timestamp::SetClockForTests(Testing::UnixSeconds(2027, 3, 8, 3600));
        Engine::GameObject::Create("DailyTask")->AddComponent<Daily::DailyTaskController>();
        Step();
        Daily::DailyTaskController::Current()->GetTask(0);
        Controlled()->transform().SetPosition({1, 2, 3});
    }

    // The day's task evaded `evaded` times, its stars `claimed` or not, `coins` and 10 stars banked.
    void Prepare(int evaded, bool claimed, int coins) {
        DailyCountersController::Set(DailyCounter::AlteredEvaded, evaded);
        Game().SetIsDailyTaskCompleted(claimed);
        Game().SetCoins(coins);
        Game().SetStars(10);
    }
    bool Shaking(std::string_view name) const { return E(name) && E(name)->ClassListContains("shake"); }
};

}  // namespace

TEST_F(ClaimStarsTest, ShowsTheRewardPlainAndDoubledTheBalancesAndTheTask) {
    Prepare(6, false, 5);
    Game().SetStars(7);
    Show();
    EXPECT_EQ(Text("ClaimLabel"), "Get 2");
    EXPECT_EQ(Text("ClaimCoinsLabel"), "Get 4");
    EXPECT_EQ(Text("CoinsCount"), "5");
    EXPECT_EQ(Text("StarsCount"), "7");
    EXPECT_EQ(Text("Task"), "Evade");
    EXPECT_EQ(Text("TaskCounter"), "6/5");
    Tap("PlusButton");
    EXPECT_EQ(Requests(), std::vector<std::string>{"Store"});
}

TEST_F(ClaimStarsTest, EachClaimPaysOnceWhenAllowedAndEnoughCoinsAreThere) {
    struct Case {
        const char* what;
        int evaded;
        bool claimed;
        int coins;
        const char* button;
        int stars, coinsAfter;  // banked after the press
        bool paid;
        std::vector<std::string> atOnce;  // requests at the press
        const char* analytics;            // none: nothing logged
    };
    const Case cases[] = {
        {"plain", 5, false, 5, "ClaimButton", 12, 5, true, {}, "claim_stars"},
        {"doubled with 5 coins", 5, false, 5, "ClaimCoinsButton", 14, 2, true, {}, "claim_stars_coins"},
        {"doubled with exactly 3 coins", 9, false, 3, "ClaimCoinsButton", 14, 0, true, {}, "claim_stars_coins"},
        {"doubled with 2 coins", 5, false, 2, "ClaimCoinsButton", 10, 2, false, {}, nullptr},
        {"plain, the task not done", 4, false, 5, "ClaimButton", 10, 5, false, {"LobbyInit"}, nullptr},
        {"doubled, the task not done", 4, false, 5, "ClaimCoinsButton", 10, 5, false, {"LobbyInit"}, nullptr},
        {"plain, already claimed", 5, true, 5, "ClaimButton", 10, 5, false, {"LobbyInit"}, nullptr},
        {"doubled, already claimed", 5, true, 5, "ClaimCoinsButton", 10, 5, false, {"LobbyInit"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(c.evaded, c.claimed, c.coins);
        Show();
        const size_t requested = Requests().size();
        const size_t logged = Analytics().size();
        Testing::BusRecorder effects(EventEmitter::OnStarEffect);
        Tap(c.button);
        EXPECT_EQ(Game().Stars(), c.stars);
        EXPECT_EQ(Game().Coins(), c.coinsAfter);
        EXPECT_EQ(Game().IsDailyTaskCompleted(), c.paid || c.claimed);
        const std::vector<std::string> requests = Requests();
        EXPECT_EQ(std::vector<std::string>(requests.begin() + static_cast<long>(requested), requests.end()), c.atOnce);
        EXPECT_EQ(Shaking("Coins"), std::string(c.what) == "doubled with 2 coins");
        const std::vector<std::string> analytics = Analytics();
        const std::vector<std::string> events(analytics.begin() + static_cast<long>(logged), analytics.end());
        EXPECT_EQ(events, c.analytics ? std::vector<std::string>{c.analytics} : std::vector<std::string>{});
        if (c.paid) {
            EXPECT_EQ(Text("StarsCount"), std::to_string(c.stars));
            EXPECT_EQ(Text("CoinsCount"), std::to_string(c.coinsAfter));
        }
        Step(40);
        EXPECT_EQ(effects.Texts().size(), c.paid ? 1u : 0u);
        if (c.paid) {
            EXPECT_EQ(Requests().back(), "LobbyInit");
        }
        ShowOther();
    }
}

TEST_F(ClaimStarsTest, TheEffectAndTheWayBackComeHalfASecondAfterTheClaimAndASecondPressOnlyLeaves) {
    Prepare(5, false, 0);
    Show();
    Testing::BusRecorder effects(EventEmitter::OnStarEffect);
    Tap("ClaimButton");
    Step(20);
    Tap("ClaimButton");
    EXPECT_EQ(Game().Stars(), 12) << "paid once";
    EXPECT_EQ(Analytics(), std::vector<std::string>{"claim_stars"});
    EXPECT_EQ(Requests(), std::vector<std::string>{"LobbyInit"}) << "the second press leaves at once";
    EXPECT_TRUE(effects.Texts().empty());
    Step(12);  // 0.53 s after the first press
    ASSERT_EQ(effects.Entries().size(), 1u);
    EXPECT_EQ(effects.Texts(), std::vector<std::string>{"OnStarEffect((1, 2, 3))"});
    EXPECT_EQ(Requests(), (std::vector<std::string>{"LobbyInit", "LobbyInit"}));
}

TEST_F(ClaimStarsTest, HidingTheScreenBeforeTheHalfSecondDropsTheEffect) {
    Prepare(5, false, 3);
    Show();
    Testing::BusRecorder effects(EventEmitter::OnStarEffect);
    Tap("ClaimCoinsButton");
    Step(10);
    ShowOther();
    Step(40);
    EXPECT_TRUE(effects.Texts().empty());
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Game().Stars(), 14) << "what was paid stays paid";
}
