// The floor-cleared screen on the scene's own copy: the two labels, banking once or twice the run's
// oil with the banking screen's count-from values, the ad's reward paying once and only while the
// game is still in Win, and the way to the next floor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/UIComponents/WinComponent.h"
#include "tests/game/screens/RunScreenSupport.h"

using Types::State;

namespace {

class WinComponentTest : public Testing::RunScreenFixture<UIComponents::WinComponent> {
protected:
    // A cleared floor, as entering Win leaves the state.
    void Cleared(int unsafeOil, int oil, int roomIndex = 0) {
        Game().UnsafeOil = unsafeOil;
        Game().SetOil(oil);
        Game().RoomIndex = roomIndex;
        Game().state = State::Win;
    }
    struct Banked {
        int oil, animationUnsafeOil, animationHomeOil, unsafeOil;
        friend bool operator==(const Banked&, const Banked&) = default;
    };
    static Banked Now() { return {Game().Oil(), Game().AnimationUnsafeOil, Game().AnimationHomeOil, Game().UnsafeOil}; }
};

}  // namespace

TEST_F(WinComponentTest, LabelsOfferTheRunsOilAndTwiceIt) {
    for (int oil : {0, 25, 1234}) {
        SCOPED_TRACE(oil);
        Cleared(oil, 100);
        Show();
        EXPECT_EQ(Text("ReturnLabel"), "Save " + std::to_string(oil));
        EXPECT_EQ(Text("ReturnAdLabel"), "Save " + std::to_string(2 * oil));
        ShowOther();
    }
}

TEST_F(WinComponentTest, ReturnBanksTheOilOnceAndGoesToTheBankingScreen) {
    Cleared(25, 100, 2);
    Show();
    Testing::BusRecorder sounds(Core::EventEmitter::OnSound);
    Tap("Return");
    EXPECT_EQ(Now(), (Banked{125, 25, 100, 25})) << "the unbanked oil is left for the next run to clear";
    EXPECT_EQ(Requests(), std::vector<std::string>{"SaveOil"});
    EXPECT_EQ(Analytics(), std::vector<std::string>{"win_return(room=3)"});
    EXPECT_EQ(sounds.Texts(), std::vector<std::string>{});
}

TEST_F(WinComponentTest, NothingToBankAddsNothing) {
    Cleared(0, 100);
    Show();
    Tap("Return");
    EXPECT_EQ(Now(), (Banked{100, 0, 100, 0}));
}

TEST_F(WinComponentTest, TheAdsRewardBanksTwiceTheOil) {
    Cleared(25, 100);
    Show();
    Tap("ReturnAd");
    EXPECT_EQ(Now(), (Banked{100, 0, 0, 25})) << "nothing before the reward";
    EXPECT_EQ(Requests(), std::vector<std::string>{});
    FinishAd(true);
    EXPECT_EQ(Now(), (Banked{150, 50, 100, 25}));
    EXPECT_EQ(Requests(), std::vector<std::string>{"SaveOil"});
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"ad_request_rewarded", "win_return_ad(room=1)"}));
}

TEST_F(WinComponentTest, AnAdWithoutItsRewardChangesNothing) {
    Cleared(25, 100);
    Show();
    Tap("ReturnAd");
    FinishAd(false);
    EXPECT_EQ(Now(), (Banked{100, 0, 0, 25}));
    EXPECT_EQ(Requests(), std::vector<std::string>{});
    EXPECT_TRUE(Displayed("Return")) << "the screen stays";
}

// A reward that arrives late must not bank again, or bank from another state.
TEST_F(WinComponentTest, ALateRewardPaysNothing) {
    enum Meanwhile { NextFloor, LeftAndBack, Gone };
    for (Meanwhile meanwhile : {NextFloor, LeftAndBack, Gone}) {
        SCOPED_TRACE(meanwhile);
        Cleared(25, 100);
        Show();
        Tap("ReturnAd");
        switch (meanwhile) {
            case NextFloor:
                Game().state = State::NextRoom;
                break;
            case LeftAndBack:
                ShowOther();
                Show();
                break;
            case Gone:  // last: the screen does not come back
                Engine::Destroy(&screen->gameObject());
                Step();
                break;
        }
        FinishAd(true);
        EXPECT_EQ(Now(), (Banked{100, 0, 0, 25}));
        EXPECT_EQ(Requests(), std::vector<std::string>{});
    }
}

TEST_F(WinComponentTest, NextRoomGoesOnWithoutBanking) {
    Cleared(25, 100, 4);
    Show();
    Tap("NextRoom");
    EXPECT_EQ(Now(), (Banked{100, 0, 0, 25}));
    EXPECT_EQ(Requests(), std::vector<std::string>{"NextRoom"});
    EXPECT_EQ(Analytics(), std::vector<std::string>{"win_next_room(room=5)"});
}
