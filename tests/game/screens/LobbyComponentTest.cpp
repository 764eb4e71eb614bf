// The older lobby display on the scene's own copy and its authored document: the day's task panel
// filled but kept hidden, the claim button following the task's completion (also as the second
// timer tick finds it) and tested in code when pressed, the tournament's button, the counter
// pop-up for its two seconds, and the layout on the windows a phone or a tablet gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/CountersController.h"
#include "game/progression/Daily/DailyCountersController.h"
#include "game/progression/Daily/DailyTaskController.h"
#include "game/screens/UIComponents/LobbyComponent.h"
#include "tests/game/progression/DailyTestSupport.h"
#include "tests/game/screens/RunScreenSupport.h"
#include "tests/game/screens/ScreenLayoutSupport.h"

using Core::EventEmitter;
using Daily::DailyCounter;
using Daily::DailyCountersController;

namespace {

class LobbyTest : public Testing::RunScreenFixture<UIComponents::LobbyComponent> {
protected:
    void SetUp() override {
        RunScreenFixture::SetUp();
        // 2027-03-08 at 12:00 UTC, whose task is to evade the altered Eg 5 times, for 2 stars.
        Common::Timestamp::SetClockForTests(Testing::UnixSeconds(2027, 3, 8, 43200));
        Engine::GameObject::Create("DailyTask")->AddComponent<Daily::DailyTaskController>();
        Step();
    }
    void TearDown() override {
        Engine::UI::Panel::ResetSafeArea();
        RunScreenFixture::TearDown();
    }
    // Today's task read (the profile moved on to it), evaded `evaded` times, claimed or not.
    void Progress(int evaded, bool claimed) {
        Daily::DailyTaskController::Current()->GetTask(0);
        DailyCountersController::Set(DailyCounter::AlteredEvaded, evaded);
        Game().SetIsDailyTaskCompleted(claimed);
    }
};

}  // namespace

TEST_F(LobbyTest, TheTaskPanelIsFilledButHiddenAndTheClaimFollowsTheTasksCompletion) {
    Progress(4, false);
    Show();
    EXPECT_FALSE(Displayed("DailyTask"));
    EXPECT_EQ(Text("Task"), "Evade");
    EXPECT_EQ(Text("TaskCounter"), "4/5");
    EXPECT_EQ(Text("StarLabel"), "Get 2");
    EXPECT_EQ(Text("TaskTimer"), "Time remaining 12:00:00");
    EXPECT_FALSE(Displayed("ClaimStars"));

    // The fifth evasion, between two ticks: the next tick shows the claim and the new count.
    DailyCountersController::Set(DailyCounter::AlteredEvaded, 5);
    Step(30);
    EXPECT_FALSE(Displayed("ClaimStars"));
    Step(31);
    EXPECT_TRUE(Displayed("ClaimStars"));
    EXPECT_EQ(Text("TaskCounter"), "5/5");
    EXPECT_FALSE(Displayed("DailyTask"));
    Tap("ClaimStars");
    EXPECT_EQ(Requests(), std::vector<std::string>{"StarsClaim"});
}

TEST_F(LobbyTest, ThePressOfTheClaimRequestsTheClaimOnlyForADoneTaskNotYetClaimed) {
    struct Case {
        const char* what;
        int evaded;
        bool claimed;
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        {"done", 5, false, {"StarsClaim"}},
        {"not done", 4, false, {}},
        {"done and claimed", 7, true, {}},
        {"claimed before the counter was reached", 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Progress(c.evaded, c.claimed);
        Show();
        // Whatever the screen shows, the press is tested.
        UI::UIComponent::Show(E("ClaimStars"));
        const size_t before = Requests().size();
        Tap("ClaimStars");
        const std::vector<std::string> requests = Requests();
        EXPECT_EQ(std::vector<std::string>(requests.begin() + static_cast<long>(before), requests.end()), c.requests);
        ShowOther();
    }
}

TEST_F(LobbyTest, WithTheStarsClaimedTheClaimKeepsItsAuthoredDisplayAndTheCupButtonAsksForTheTournament) {
    Progress(9, true);
    Show();
    EXPECT_FALSE(Displayed("ClaimStars")) << "authored out of sight";
    Step(70);
    EXPECT_FALSE(Displayed("ClaimStars"));
    Tap("TonyCupInfo");
    EXPECT_EQ(Requests(), std::vector<std::string>{"VevezCupInfo"});
}

TEST_F(LobbyTest, ACounterThatRisesIsNamedForTwoSeconds) {
    Progress(0, false);
    Show();
    Core::CountersController::Set(Types::Counter::MaxFloorFinished, 4);
    EventEmitter::EmitCounterShow(Types::Counter::MaxFloorFinished);
    EXPECT_EQ(Text("CounterLabel"), Core::CountersController::GetString(Types::Counter::MaxFloorFinished, false, 0));
    EXPECT_TRUE(HasClass("Counter", "active"));
    Step(115);
    EXPECT_TRUE(HasClass("Counter", "active"));
    Step(10);
    EXPECT_FALSE(HasClass("Counter", "active"));
    ShowOther();
}

TEST_F(LobbyTest, TheButtonsAndTheCounterStayInsideTheSafeAreaOnEveryWindow) {
    Progress(5, false);
    Game().Character = Types::CharacterName::Pigi;
    Build();
    for (const Testing::ScreenSize& size : Testing::SCREEN_SIZES) {
        SCOPED_TRACE(size.what);
        Testing::UseScreenSize(size);
        ShowOther();
        Show();
        EventEmitter::EmitReach(true);
        EventEmitter::EmitCounterShow(Types::Counter::MaxFloorFinished);
        UI::UIComponent::Show(E("Water"));
        EXPECT_EQ(Testing::TextRunningOff(*screen), "");
        EXPECT_EQ(Testing::OutsideTheSafeArea(*screen, {"TonyCupInfo", "ClaimStars", "Fly", "Interact", "Water"}), "");
    }
}
