// The banking and lost-oil screens as the scenes build them, with their documents: the floor reached,
// the numbers holding, running over the fixed steps and landing on their end values, and the state
// each asks for once it is done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/TextElement.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/UI/SafeAreaContainer.h"
#include "game/core/UI/UIController.h"
#include "game/screens/UIComponents/OilCountComponent.h"
#include "game/vector/SVGRenderer/SVGElement.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/support/BusRecorder.h"

using Types::State;
using Types::UIName;
using UIComponents::OilCountComponent;

namespace {

// A fixed step that lands on the count's middle: ten steps of the twenty it takes.
constexpr float STEP = 0.025f;

class OilCountComponentTest : public Testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        UI::SafeAreaContainer::RegisterElementTypes();
        PlimbeStudios::SVGRenderer::SVGElement::RegisterElementType();
        Engine::Time::SetFixedDeltaTime(STEP);
        game = Engine::GameObject::Create("GameState")->AddComponent<Core::GameState>();
        Content::BuildScreens();
        Frames();
    }

    // Shows `ui` as its state's enter action does, the run having come from `from`.
    void Show(UIName ui, State from) {
        game->prevState = from;
        UI::UIController::Current()->Render(ui);
    }
    static void Frames(int count = 1) { Step(count, STEP); }

    // The values the screen counts from and to.
    void Oil(int unsafe, int home, int banked) {
        game->AnimationUnsafeOil = unsafe;
        game->AnimationHomeOil = home;
        game->SetOil(banked);
    }

    // The text of the shown screen's label `name`; "-" when it has none.
    static std::string Text(const char* name) {
        auto* label = dynamic_cast<Engine::UI::TextElement*>(UI::UIController::Current()->Shown()->Root()->Q(name));
        return label ? std::string(label->text()) : "-";
    }
    // "unsafe/home" as the shown screen reads now.
    static std::string Amounts() { return Text("UnsafeOil") + "/" + Text("HomeOil"); }
    static std::string Floor() { return Text("Floor"); }

    Core::GameState* game = nullptr;
};

TEST_F(OilCountComponentTest, TheBankingCountHoldsRunsAndLandsOnTheBankedTotal) {
    Oil(25, 100, 125);
    Testing::BusRecorder bus(Core::EventEmitter::OnStateChange);
    Show(UIName::SaveOil, State::Play);
    EXPECT_EQ(Floor(), "Highest floor reached: 1");
    EXPECT_EQ(Amounts(), "25/100");

    // The hold: half a second of frames, then the count starts on the next fixed step.
    const int hold = static_cast<int>(OilCountComponent::HOLD_TIME / STEP);
    Frames(hold);
    EXPECT_EQ(Amounts(), "25/100");
    std::vector<std::string> counted;
    const int steps = static_cast<int>(OilCountComponent::ANIMATION_TIME / STEP);
    for (int i = 0; i < steps + 1; ++i) {
        Frames();
        counted.push_back(Amounts());
    }
    // counted[i] follows step i + 1: half way through the count after ten, the exact end values on the
    // last, which then hold.
    EXPECT_EQ(counted[0], "23/101");
    EXPECT_EQ(counted[steps / 2 - 1], "12/112");
    EXPECT_EQ(counted[steps - 1], "0/125");
    EXPECT_EQ(counted[steps], "0/125");
    EXPECT_NE(counted[steps - 2], "0/125") << "the count ran for the whole half second";
    EXPECT_TRUE(bus.Texts().empty());

    Frames(hold - 2);
    EXPECT_TRUE(bus.Texts().empty()) << "the end values hold half a second";
    Frames(3);
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnStateChange(ScoreboardInit)"});
}

// Where each screen goes once done, and what it counts when there is nothing to count.
TEST_F(OilCountComponentTest, EachScreenCountsItsOilAndMovesOnByItself) {
    struct Case {
        UIName screen;
        State from;
        int unsafe, home, oil, roomIndex;
        std::string floor, atStart, atEnd, next;
    };
    const Case cases[] = {
        {UIName::SaveOil, State::Play, 0, 40, 40, 0, "Highest floor reached: 1", "0/40", "0/40",
         "OnStateChange(ScoreboardInit)"},
        {UIName::SaveOil, State::MpExitReason, 30, 10, 40, 4, "Highest floor reached: 5", "30/10", "0/40",
         "OnStateChange(Init)"},
        {UIName::LoseOil, State::NextRoom, 33, 0, 70, 2, "Highest floor reached: 3", "33/-", "0/-",
         "OnStateChange(ScoreboardInit)"},
        {UIName::LoseOil, State::MpExitReason, 0, 0, 70, 0, "Highest floor reached: 1", "0/-", "0/-",
         "OnStateChange(Init)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Engine::ToString(c.screen)) + " from " + std::string(Engine::ToString(c.from)));
        Oil(c.unsafe, c.home, c.oil);
        game->RoomIndex = c.roomIndex;
        Testing::BusRecorder bus(Core::EventEmitter::OnStateChange);
        Show(c.screen, c.from);
        EXPECT_EQ(Floor(), c.floor);
        EXPECT_EQ(Amounts(), c.atStart);
        Frames(static_cast<int>(1.2f / STEP));
        EXPECT_EQ(Amounts(), c.atEnd);
        Frames(static_cast<int>(0.4f / STEP));
        EXPECT_EQ(bus.Texts(), std::vector<std::string>{c.next});
        UI::UIController::Current()->Render(UIName::Loading);
    }
}

// Hidden half way, the screen stops counting and asks for nothing; shown again it starts afresh.
TEST_F(OilCountComponentTest, AScreenHiddenMidCountStopsAndStartsAfreshWhenShownAgain) {
    Oil(20, 0, 20);
    Testing::BusRecorder bus(Core::EventEmitter::OnStateChange);
    Show(UIName::SaveOil, State::Play);
    Frames(static_cast<int>(0.75f / STEP));
    ASSERT_NE(Amounts(), "20/0");
    UI::UIController::Current()->Render(UIName::Loading);
    Frames(static_cast<int>(2.0f / STEP));
    EXPECT_TRUE(bus.Texts().empty());
    Show(UIName::SaveOil, State::Play);
    EXPECT_EQ(Amounts(), "20/0");
    Frames(static_cast<int>(0.45f / STEP));
    EXPECT_EQ(Amounts(), "20/0") << "the start values hold again";
}

}  // namespace
