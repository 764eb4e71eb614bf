// The machine overlay on the scene's own copy and its authored document: the tap area counts on
// the touch itself and only once per pass, Exit follows the first run and the bar checks and acts
// for the controlled character (and does nothing without one), the grade badge with its bonus,
// the counter pop-up's timing, and that hiding leaves nothing listening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Core/CountersController.h"
#include "game/screens/UIComponents/MachineComponent.h"
#include "tests/game/screens/RunScreenSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Types::CheckType;

namespace {

class MachineComponentTest : public Testing::RunScreenFixture<UIComponents::MachineComponent> {
protected:
    // The badge on "Grade": the grade number whose picture it is, -1 for none, -2 for another.
    int Badge() {
        Panel().Layout();
        const Engine::UI::PictureRef& shown = E("Grade")->resolvedStyle().backgroundImage;
        if (!shown) return -1;
        for (size_t i = 0; i < screen->GradesSprites.size(); ++i) {
            if (shown == screen->GradesSprites[i]) return static_cast<int>(i);
        }
        return -2;
    }
};

}  // namespace

TEST_F(MachineComponentTest, TheWholeViewTakesTheTapWhenTheFingerLands) {
    Show();
    Testing::BusRecorder taps(EventEmitter::OnCheckTap);
    Press("SkillCheck");
    EXPECT_EQ(taps.Texts().size(), 1u) << "on the touch, before any release";
    Release("SkillCheck");
    EXPECT_EQ(taps.Texts().size(), 1u) << "lifting the finger is no second tap";

    // Far corners of the view count too: the tap area is the whole screen.
    const Engine::UI::Rect view = shown->Root()->worldBound();
    Panel().PointerDown(Engine::UI::PointerType::Touch, 10, {view.xMin() + 4, view.yMax() - 4});
    EXPECT_EQ(taps.Texts().size(), 2u);
    EXPECT_FALSE(Game().CheckClicked) << "the screen leaves the check's flag to the machine";
}

TEST_F(MachineComponentTest, ExitIsOfferedOnceARunHasBeenPlayedAndNeverDuringABarCheck) {
    struct Case {
        int sessions;
        bool atShow, duringBar, afterBar;
    };
    for (Case c : {Case{0, false, false, false}, Case{1, true, false, true}, Case{4, true, false, true}}) {
        SCOPED_TRACE("single-player runs started: " + std::to_string(c.sessions));
        Game().SetSpSessionsCount(c.sessions);
        Show();
        EXPECT_EQ(Displayed("Exit"), c.atShow);
        EventEmitter::EmitCheckToggle(CheckType::Bar, true);
        EXPECT_EQ(Displayed("Exit"), c.duringBar);
        // A switch check is no bar check: Exit stays as it is.
        EventEmitter::EmitCheckToggle(CheckType::Switch, false);
        EXPECT_EQ(Displayed("Exit"), c.duringBar);
        EventEmitter::EmitCheckToggle(CheckType::Bar, false);
        EXPECT_EQ(Displayed("Exit"), c.afterBar);
        EventEmitter::EmitCheckToggle(CheckType::Switch, true);
        EXPECT_EQ(Displayed("Exit"), c.afterBar);
    }
}

TEST_F(MachineComponentTest, ExitCancelsTheControlledCharactersWorkAndNothingWithoutOne) {
    Game().SetSpSessionsCount(2);
    Show();
    Testing::BusRecorder bus(EventEmitter::OnCancelInteractWithId, EventEmitter::OnSound);
    Tap("Exit");
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{}) << "no character: nothing to cancel, and no fault";

    Engine::GameObject* player = Controlled();
    // Shown again, the button is bound once.
    ShowOther();
    Show();
    Tap("Exit");
    EXPECT_EQ(bus.Texts(),
              std::vector<std::string>{"OnCancelInteractWithId(" + std::to_string(player->GetInstanceID()) + ")"})
        << "the controlled character's id, and no click sound";
    EXPECT_EQ(Requests(), std::vector<std::string>{}) << "leaving follows from the work ending";
}

TEST_F(MachineComponentTest, EachGradeShowsItsBadgeAndBonusUntilTheNextReset) {
    Show();
    ASSERT_EQ(screen->GradesSprites.size(), 4u);
    for (const auto& picture : screen->GradesSprites) EXPECT_NE(picture, nullptr) << "an authored badge";
    EXPECT_FALSE(Displayed("MachineEffect")) << "nothing before the first tap";

    struct Case {
        int grade, oilBonus;
        const char* label;
    };
    for (Case c : {Case{0, 0, "+0%"}, Case{1, 7, "+7%"}, Case{2, 15, "+15%"}, Case{3, 33, "+33%"}}) {
        SCOPED_TRACE(c.label);
        EventEmitter::EmitCheckGradeReset();
        EXPECT_FALSE(Displayed("MachineEffect"));
        EXPECT_TRUE(HasClass("Splashes", "from")) << "ready to burst in again";
        EventEmitter::EmitCheckGrade(c.grade, c.oilBonus, 40);
        EXPECT_TRUE(Displayed("MachineEffect"));
        EXPECT_EQ(Badge(), c.grade);
        EXPECT_EQ(Text("OilBonusLabel"), c.label) << "the progress bonus is not shown";
        EXPECT_FALSE(HasClass("Splashes", "from"));
    }
}

TEST_F(MachineComponentTest, AGradeWithoutABadgeKeepsTheLastOne) {
    Show();
    EventEmitter::EmitCheckGrade(2, 15, 0);
    ExpectLogError("no badge for grade 7");
    EventEmitter::EmitCheckGrade(7, 50, 0);
    EXPECT_EQ(Badge(), 2);
    EXPECT_EQ(Text("OilBonusLabel"), "+50%");
}

TEST_F(MachineComponentTest, CounterPopUpStaysTwoSecondsFromTheFirstMessage) {
    Show();
    EventEmitter::EmitCounterShow(Types::Counter::BlueFloppyDisk);
    EXPECT_TRUE(HasClass("Counter", "active"));
    EXPECT_EQ(Text("CounterLabel"), Core::CountersController::GetString(Types::Counter::BlueFloppyDisk, false, 0));
    Step(10, 0.1);
    EventEmitter::EmitCounterShow(Types::Counter::RedFloppyDisk);
    EXPECT_EQ(Text("CounterLabel"), Core::CountersController::GetString(Types::Counter::RedFloppyDisk, false, 0))
        << "the second message replaces the first";
    Step(9, 0.1);
    EXPECT_TRUE(HasClass("Counter", "active"));
    Step(2, 0.1);
    EXPECT_FALSE(HasClass("Counter", "active")) << "the first message's end takes it down";
    Step(10, 0.1);
    EXPECT_FALSE(HasClass("Counter", "active")) << "and the second's end changes nothing";
}

TEST_F(MachineComponentTest, HiddenItListensToNothingAndShowsAgainAsAuthored) {
    Show();
    EventEmitter::EmitCheckGrade(3, 33, 0);
    EventEmitter::EmitCounterShow(Types::Counter::BlueFloppyDisk);
    ShowOther();
    for (bool listened : {EventEmitter::OnCheckToggle.HasListeners(), EventEmitter::OnCheckGradeReset.HasListeners(),
                          EventEmitter::OnCheckGrade.HasListeners(), EventEmitter::OnCounterShow.HasListeners()}) {
        EXPECT_FALSE(listened);
    }
    Step(30, 0.1);  // the counter's pending end went with the showing
    Show();
    EXPECT_FALSE(Displayed("MachineEffect"));
    EXPECT_TRUE(HasClass("Splashes", "from"));
    EXPECT_FALSE(HasClass("Counter", "active"));
    EXPECT_EQ(Badge(), -1);
}
