// The screen manager's render, push, pop and clear, and the animations the screen base runs.
#include <gtest/gtest.h>

#include "engine/ui/DocumentAsset.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/UIDocument.h"
#include "game/core/Common/Jobs.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"
#include "tests/support/EngineFixture.h"

using Engine::GameObject;
using Types::UIName;
using UI::UIComponent;
using UI::UIContext;
using UI::UIController;

namespace {

// Shared by every RecordingScreen, because the tests compare the order of shows and hides across
// screens. It outlives a single test, so SetUp empties it, and some tests empty it again to drop
// the lines of their own preparation.
std::vector<std::string> journal;

// A screen that writes its show and hide into the journal, with the line it was given.
class RecordingScreen : public UIComponent {
public:
    // The hooks are set here, before SetUp assigns UIName. That works because the lambdas hold the
    // object and read UIName and Context when they run, not when they are made.
    RecordingScreen() {
        SetAfterEnable([this] {
            // Targets are stored as int32_t. "Broken" is given none on purpose: the counting test
            // needs one label without a target.
            journal.push_back("show " + std::string(Engine::ToString(UIName)) + Line());
            // What a real screen does in its show action: give the counting labels their targets.
            if (auto* count = Root()->Q("Count")) count->userData = int32_t{25};
            if (auto* time = Root()->Q("Time")) time->userData = int32_t{3725};
        });
        SetBeforeDisable([this] { journal.push_back("hide " + std::string(Engine::ToString(UIName))); });
    }
    // The leading space and the quotes are part of the result, so a screen without a hint line
    // journals as plain "show Menu" and one with it as "show Hint 'Look up'".
    std::string Line() const {
        std::string line = Context.String("HintLine");
        return line.empty() ? "" : " '" + line + "'";
    }
};

// Every screen uses this one document. "Fall" starts with both classes and "FallOnly" with just
// one, while "A" and "B" have none, so classes seen on them during the shake test come from the
// shake.
constexpr const char* DOCUMENT = R"(<Document>
  <VisualElement name="Fall" class="appear_fall from"/>
  <VisualElement name="FallOnly" class="appear_fall"/>
  <VisualElement name="Rot" class="rotate"/>
  <Label name="Count" class="number_animate"/>
  <Label name="Time" class="seconds_animate"/>
  <Label name="Broken" class="number_animate"/>
  <VisualElement name="A"/>
  <VisualElement name="B"/>
</Document>)";

class ScreenFrameworkTest : public Testing::EngineFixture {
protected:
    // The root is created inactive and switched on last, so each screen has its name and document
    // before anything wakes.
    void SetUp() override {
        EngineFixture::SetUp();
        journal.clear();
        Engine::UI::Diagnostics diagnostics;
        asset = Engine::UI::DocumentAsset::Parse(DOCUMENT, "test.xml", ".", diagnostics);
        ASSERT_TRUE(asset);
        GameObject* root = GameObject::Create("Screens", nullptr, false);
        // Battlepass is left out, which gives the unknown-screen test a valid name that has no
        // screen here.
        for (UIName name : {UIName::Loading, UIName::Menu, UIName::Hint, UIName::Store}) {
            GameObject* go = GameObject::Create(std::string(Engine::ToString(name)), &root->transform());
            auto* screen = go->AddComponent<RecordingScreen>();
            screen->UIName = name;
            go->AddComponent<Engine::UI::UIDocument>()->SetAsset(asset);
        }
        manager = root->AddComponent<UIController>();
        root->SetActive(true);
    }
    // The key must match the one RecordingScreen::Line reads, or the hint would be missing from
    // the journal.
    UIContext Hint(std::string line) {
        UIContext c;
        c.Strings = std::map<std::string, std::string>{{"HintLine", std::move(line)}};
        return c;
    }
    std::shared_ptr<const Engine::UI::DocumentAsset> asset;
    UIController* manager = nullptr;
};

}  // namespace

TEST_F(ScreenFrameworkTest, ManagerHidesEveryScreenAtStartAndShowsOneAtATime) {
    EXPECT_EQ(manager->Shown(), nullptr);
    // Hiding the screens at start must not run their hide actions, as nothing was ever shown.
    EXPECT_TRUE(journal.empty());
    manager->Render(UIName::Menu);
    manager->Push(UIName::Hint, Hint("Look up"));
    manager->Pop();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"show Menu", "hide Menu", "show Hint 'Look up'", "hide Hint", "show Menu"}))
        << "the screen beneath shows again and runs its show action anew";
    EXPECT_EQ(manager->Shown()->UIName, UIName::Menu);
}

TEST_F(ScreenFrameworkTest, StackKeepsEachEntrysOwnContext) {
    manager->Render(UIName::Hint, Hint("first"));
    // Both stack entries name the same component, so its Context is overwritten by the second
    // push. Popping gives 'first' only if each entry keeps its own context and hands it back.
    manager->Push(UIName::Hint, Hint("second"));
    journal.clear();
    manager->Pop();
    EXPECT_EQ(journal, (std::vector<std::string>{"hide Hint", "show Hint 'first'"}));
    manager->Push(UIName::Store);
    manager->Render(UIName::Loading);
    // The pop left one entry and Store made two. Render drops both before adding Loading, hence 1
    // and not 3.
    EXPECT_EQ(manager->StackSize(), 1u) << "render after push leaves only the rendered screen";
}

TEST_F(ScreenFrameworkTest, RenderingTheShownScreenHidesAndShowsIt) {
    manager->Render(UIName::Menu);
    journal.clear();
    // Render takes no shortcut for the screen already shown, so its show action runs again.
    manager->Render(UIName::Menu);
    EXPECT_EQ(journal, (std::vector<std::string>{"hide Menu", "show Menu"}));
}

TEST_F(ScreenFrameworkTest, UnknownScreenHidesTheShownOneAndShowsNothing) {
    manager->Render(UIName::Menu);
    // Without this declaration the fixture would fail the test on the logged error.
    ExpectLogError("UIController: no screen named Battlepass in this scene");
    manager->Render(UIName::Battlepass);
    EXPECT_EQ(manager->Shown(), nullptr);
    EXPECT_EQ(manager->StackSize(), 0u);
}

TEST_F(ScreenFrameworkTest, RenderJobRendersItsOwnScreenLater) {
    // The job carries the screen name it was made with. Rendering Menu in between does not change
    // what it shows.
    auto job = manager->GetRenderJob(UIName::Store);
    manager->Render(UIName::Menu);
    job();
    EXPECT_EQ(manager->Shown()->UIName, UIName::Store);
    manager->Clear();
    EXPECT_EQ(manager->Shown(), nullptr);
    // Here nothing is shown yet the entry stays, unlike a render of an unknown screen, which
    // leaves the stack empty.
    EXPECT_EQ(manager->StackSize(), 1u) << "clear leaves the stack";
}

TEST_F(ScreenFrameworkTest, EntranceClassComesOffAtTheEndOfTheShowingFrame) {
    manager->Render(UIName::Menu);
    UIComponent* screen = manager->Shown();
    auto* fall = screen->Root()->Q("Fall");
    ASSERT_NE(fall, nullptr);
    // Checked before any frame has run: the class has to be present at first so that its removal
    // is a change.
    EXPECT_TRUE(fall->ClassListContains("from"));
    Step(1);
    EXPECT_FALSE(fall->ClassListContains("from"));
    EXPECT_TRUE(screen->Root()->Q("FallOnly")->ClassListContains("appear_fall"));
}

TEST_F(ScreenFrameworkTest, CountingLabelsStepEveryTenthOfASecondAndEndExact) {
    manager->Render(UIName::Menu);
    UIComponent* screen = manager->Shown();
    // Looks the element up anew on each call. The cast is unchecked, so the name must belong to a
    // Label.
    auto text = [&](const char* name) {
        return static_cast<Engine::UI::TextElement*>(screen->Root()->Q(name))->text();
    };
    // The first reading is taken before any time passes, so the list has eleven entries for ten
    // steps.
    std::vector<std::string> counts{text("Count")};
    for (int i = 0; i < 10; ++i) {
        Step(1, 0.1);
        counts.push_back(text("Count"));
    }
    // Each step adds a tenth of 25 and the fraction is cut off: 2.5 shows as 2, 7.5 as 7, 22.5 as
    // 22. The tenth step lands on 25 itself.
    EXPECT_EQ(counts, (std::vector<std::string>{"0", "2", "5", "7", "10", "12", "15", "17", "20", "22", "25"}));
    // 3725 seconds are 1 * 3600 + 2 * 60 + 5.
    EXPECT_EQ(text("Time"), "01:02:05");
    EXPECT_EQ(text("Broken"), "") << "a label without an integer target is skipped";
}

TEST_F(ScreenFrameworkTest, ShakeLeavesNoClassesAndEmptiesItsList) {
    manager->Render(UIName::Menu);
    UIComponent* screen = manager->Shown();
    auto* a = screen->Root()->Q("A");
    auto* b = screen->Root()->Q("B");
    screen->ShakeElements() = {a, b};
    screen->StartRoutine(screen->Shake());
    // No frame has run since StartRoutine, so the routine must do its first part, up to its first
    // wait, within that call.
    EXPECT_TRUE(a->ClassListContains("shake"));
    EXPECT_TRUE(a->ClassListContains("right"));
    Step(1, 0.1);
    EXPECT_TRUE(b->ClassListContains("left"));
    // Five more tenths are enough for the whole shake to finish, after which the classes and the
    // list must be gone.
    Step(5, 0.1);
    for (auto* e : {a, b}) {
        EXPECT_FALSE(e->ClassListContains("shake"));
        EXPECT_FALSE(e->ClassListContains("left"));
        EXPECT_FALSE(e->ClassListContains("right"));
    }
    EXPECT_TRUE(screen->ShakeElements().empty());
}

TEST_F(ScreenFrameworkTest, RotateAlternatesAndStopsWithTheShowing) {
    manager->Render(UIName::Menu);
    UIComponent* screen = manager->Shown();
    auto* rot = screen->Root()->Q("Rot");
    // The first angle is set during Render itself; two tenths later the sign has flipped.
    EXPECT_FLOAT_EQ(rot->style().rotate.value(), 5.0f);
    Step(2, 0.1);
    EXPECT_FLOAT_EQ(rot->style().rotate.value(), -5.0f);
    manager->Render(UIName::Store);
    // A frame of zero length runs the world once without moving any timer forward.
    Step(1, 0.0);
    // The count covers the whole world, so a routine left over from Menu would raise it above 4.
    // "Broken" adds none, as it has no target.
    EXPECT_EQ(Engine::World::Current().Routines().Count(), 4u)
        << "only the new showing's rotate, shiver and two counts: the hidden screen's ended with it";
}
