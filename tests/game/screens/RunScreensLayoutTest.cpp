// The run's overlay and end screens in the scene: each run state shows its own screen on the
// in-run display's panel; laid out on the screens a phone or a tablet gives, with and without a
// notch's safe-area insets, every button lies inside the safe area, nothing covers it (its middle
// picks the button itself), and the statistics' longest texts stay inside their boxes; and the
// authored tree holds back what the code brings in (the grade, the counter, the cards' entrance).
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextElement.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/UI/UIController.h"
#include "game/online/External/LeaderboardController.h"
#include "game/progression/Stats/StatsController.h"
#include "game/screens/UIComponents/DeathComponent.h"
#include "game/screens/UIComponents/MachineComponent.h"
#include "game/screens/UIComponents/WinComponent.h"
#include "tests/game/screens/RunScreenSupport.h"
#include "tests/game/screens/ScreenLayoutSupport.h"

using Types::UIName;

namespace {

class RunScreensLayoutTest : public Testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        Content::BuildScreens();
        // Every way on offered: a player past the first run, and a ride that made today's board.
        Game().SetSpSessionsCount(3);
        const std::string today = Common::Timestamp::GetDateString();
        auto* board = Engine::GameObject::Create("Leaderboard")->AddComponent<External::LeaderboardController>();
        board->score.list = {{1, today, "Mysterious Philosopher", 1234},
                             {2, today, "Glorious Strategist", 999},
                             {3, today, "Fearless Adventurer", 88},
                             {4, today, "Mischievous Tactician", 77},
                             {5, today, "Quirky Visionary", 2}};
        Game().HasScoreboard = true;
        Game().RoomIndex = 8;
    }
    void TearDown() override {
        Engine::UI::Panel::ResetSafeArea();
        ScreenFixture::TearDown();
    }
    // The labels of the shown tree whose text runs past their content box, with how far; a label
    // that cuts its text at its box (overflow hidden) never draws outside it.
    std::vector<std::string> Overflowing() {
        std::vector<std::string> found;
        auto hidden = [](Element* e) {
            for (; e; e = e->parent()) {
                if (e->resolvedStyle().display == Engine::UI::Display::None) return true;
            }
            return false;
        };
        for (Element* e : shown->Root()->Query()) {
            auto* label = dynamic_cast<Engine::UI::TextElement*>(e);
            if (!label || label->text().empty() || hidden(e)) continue;
            const auto& style = e->resolvedStyle();
            if (style.overflow == Engine::UI::Overflow::Hidden) continue;
            const Engine::Font& font = *Engine::Font::Default(
                style.fontWeight == Engine::UI::FontWeight::Bold ? Engine::FontFace::Bold : Engine::FontFace::Regular);
            const float width = font.MeasureWidth(label->text(), style.fontSize);
            const float room = e->contentRect().width;
            if (width > room + 0.5f) found.push_back(Engine::Format("'{0}' by {1}", label->text(), width - room));
        }
        return found;
    }
    void ShowScreen(UIName ui) {
        shown = UI::UIController::Current()->Find(ui);
        Render();
    }
};

struct ScreenButtons {
    UIName ui;
    std::vector<const char*> buttons;
};

const std::vector<ScreenButtons> SCREENS = {
    {UIName::Machine, {"Exit"}},
    {UIName::Death, {"Respawn", "GiveUp", "Plus"}},
    {UIName::Win, {"NextRoom", "ReturnAd", "Return"}},
    {UIName::Vending, {"Back", "Prev", "Next", "PayByOil", "PayByCoin", "PayByAd"}},
    {UIName::Stats, {"Next", "Submit"}},
};

}  // namespace

TEST_F(RunScreensLayoutTest, EachRunStateShowsItsOwnScreenOnTheInRunDisplaysPanel) {
    Content::BuildStateMachine(true);
    Step();  // the state machine starts listening
    const Engine::UI::Panel* runPanel = UI::UIController::Current()->Find(UIName::Play)->document->panel();
    EXPECT_EQ(runPanel->settings().referenceResolution, (Engine::Vector2{720, 1280}));
    struct Case {
        Types::State state;
        const std::type_info& screen;
    };
    for (const Case& c : {Case{Types::State::Machine, typeid(UIComponents::MachineComponent)},
                          Case{Types::State::Death, typeid(UIComponents::DeathComponent)},
                          Case{Types::State::Win, typeid(UIComponents::WinComponent)}}) {
        SCOPED_TRACE(Engine::ToString(c.state));
        Core::EventEmitter::EmitStateChange(Types::State::Play);
        Core::EventEmitter::EmitStateChange(c.state);
        UI::UIComponent* now = UI::UIController::Current()->Shown();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(std::type_index(typeid(*now)), std::type_index(c.screen)) << "its own component, not the stand-in";
        EXPECT_EQ(now->document->panel(), runPanel);
    }
}

TEST_F(RunScreensLayoutTest, EveryButtonIsInsideTheSafeAreaAndUncoveredOnPhonesAndTablets) {
    const Testing::ScreenSize sizes[] = {
        {"the design's own 720 x 1280", 720, 1280, {}},
        {"a tall phone with a notch and a home bar", 1080, 2400, {0, 90, 1080, 2400 - 90 - 130}},
        {"a tablet", 1536, 2048, {}},
        {"a phone held with a notch at the side", 1080, 1920, {96, 0, 1080 - 96 - 48, 1920}},
    };
    for (const Testing::ScreenSize& size : sizes) {
        Testing::UseScreenSize(size);
        for (const ScreenButtons& screen : SCREENS) {
            SCOPED_TRACE(std::string(size.what) + ", " + std::string(Engine::ToString(screen.ui)));
            ShowScreen(screen.ui);
            const Engine::UI::Rect safe = SafeBox();
            const Engine::UI::Rect panel = shown->Root()->worldBound();
            EXPECT_GT(safe.width, 0);
            if (size.safeArea.width > 0) {
                EXPECT_LT(safe.width * safe.height, panel.width * panel.height) << "the insets are kept clear";
            }
            for (const char* button : screen.buttons) EXPECT_EQ(Misplaced(button, safe), "") << button;
        }
        // The longest of what the statistics count up to, landed.
        Stats::StatsController::Set(Types::Stats::Playtime, 99 * 3600 + 59 * 60 + 59);
        for (Types::Stats key : {Types::Stats::Floors, Types::Stats::MachinesCompleted, Types::Stats::NeuthCollected,
                                 Types::Stats::MindCollected, Types::Stats::ItemsCollected}) {
            Stats::StatsController::Set(key, 99999);
        }
        Game().SetExp(99999);
        Game().PrevExp = 0;
        ShowScreen(UIName::Stats);
        Step(70);
        Panel().Layout();
        EXPECT_EQ(Overflowing(), std::vector<std::string>{}) << size.what;
        // The tap area is the whole view, insets included.
        ShowScreen(UIName::Machine);
        EXPECT_EQ(Misplaced("SkillCheck", shown->Root()->worldBound()), "") << size.what;
    }
}

TEST_F(RunScreensLayoutTest, AuthoredTreesHoldBackWhatTheScreensBringIn) {
    ShowScreen(UIName::Machine);
    EXPECT_FALSE(Displayed("MachineEffect")) << "no grade before the first tap";
    EXPECT_TRUE(HasClass("Splashes", "from"));
    EXPECT_FALSE(HasClass("Counter", "active"));
    for (UIName ui : {UIName::Death, UIName::Win}) {
        SCOPED_TRACE(Engine::ToString(ui));
        ShowScreen(ui);
        EXPECT_TRUE(HasClass("Card", "from")) << "the card starts above its place";
        Step();
        EXPECT_FALSE(HasClass("Card", "from")) << "and falls in after the first frame";
    }
}
