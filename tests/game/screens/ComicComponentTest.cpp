// The two story comics on the scene's own copies: one page shown at a time, as GameState holds it,
// turned by their buttons (and the intro's wordless pages by the bus), each page's entrance, the
// intro's way into the prologue, the finish comic's end in the menu, and the finish comic shown
// after the intro from its own first page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/UI/UIController.h"
#include "game/progression/Cinematics/PrologueFinishController.h"
#include "game/screens/UIComponents/IntroCinematicComponent.h"
#include "game/screens/UIComponents/PrologueFinishComponent.h"
#include "tests/game/screens/RunScreenSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Types::UIName;

namespace {

class ComicComponentTest : public Testing::RunScreenFixture<UIComponents::IntroCinematicComponent> {
protected:
    void SetUp() override {
        RunScreenFixture::SetUp();
        sounds = std::make_unique<Testing::BusRecorder>(EventEmitter::OnSound);
    }
    void TearDown() override {
        sounds.reset();
        RunScreenFixture::TearDown();
    }

    // Shows the finish comic in place of the intro, as the finish cinematic renders it.
    void ShowFinish() {
        if (!screen) Build();
        shown = UI::UIController::Current()->Find(UIName::PrologueFinish);
        ASSERT_NE(shown, nullptr);
        Render();
    }
    // The pages whose panels are shown, as "0", "13", or "" for none.
    std::string Pages(int count) {
        std::string pages;
        for (int i = 0; i < count; ++i) {
            if (Displayed("Frame" + std::to_string(i))) pages += std::to_string(i);
        }
        return pages;
    }
    size_t Projector() const {
        size_t count = 0;
        for (const auto& entry : sounds->Entries()) count += entry.args.at(0) == "SlideProjector" ? 1 : 0;
        return count;
    }

    std::unique_ptr<Testing::BusRecorder> sounds;
};

TEST_F(ComicComponentTest, TheIntroShowsOnePageAtATimeAndItsButtonsTurnThem) {
    Show();
    EXPECT_EQ(Pages(5), "0");
    EXPECT_TRUE(HasClass("Frame0DialogBox", "from"));
    Step();
    EXPECT_FALSE(HasClass("Frame0DialogBox", "from")) << "the balloon enters one frame after the page";

    Tap("Frame0Next");
    EXPECT_EQ(Game().CinematicFrame, 1);
    EXPECT_EQ(Pages(5), "1");
    EXPECT_EQ(Projector(), 0u) << "the 3D set plays the projector, not the page";
    const Engine::UI::LengthPair translate = E("CloudsFront")->style().translate.value();
    EXPECT_EQ(translate.x.value, UIComponents::IntroCinematicComponent::CLOUDS_FRONT_X);
    EXPECT_EQ(translate.y.value, UIComponents::IntroCinematicComponent::CLOUDS_FRONT_Y);

    // The wordless pages are turned by the set, through the bus.
    for (int page : {2, 3}) {
        Game().CinematicFrame = page;
        EventEmitter::EmitCinematicFrameChange();
        EXPECT_EQ(Pages(5), std::to_string(page));
    }
    Tap("Frame3Next");
    EXPECT_EQ(Pages(5), "4");
    EXPECT_TRUE(HasClass("Frame4Go", "from"));
    Step();
    EXPECT_FALSE(HasClass("Frame4Go", "from"));
    EXPECT_FALSE(HasClass("Frame4WhyFlower", "from"));

    // Hidden and shown again, the comic resumes at its page.
    ShowOther();
    shown = screen;
    Render();
    EXPECT_EQ(Pages(5), "4");

    Tap("Frame4WhyFlower");
    EXPECT_EQ(Game().CinematicFrame, 5);
    EXPECT_EQ(Pages(5), "") << "the last shot is the 3D set's";
    EXPECT_TRUE(Requests().empty());
}

TEST_F(ComicComponentTest, TheIntrosGoShowsTheLoadingScreenAtOnceAndAsksForThePrologue) {
    Game().CinematicFrame = 4;
    Show();
    Tap("Frame4Go");
    EXPECT_EQ(UI::UIController::Current()->Shown()->UIName, UIName::Loading);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Prologue"}));
}

TEST_F(ComicComponentTest, TheFinishComicIsTurnedByThePlayerAndEndsInTheMenuWithThePrologueSaved) {
    ShowFinish();
    EXPECT_EQ(Projector(), 1u) << "the projector as the comic comes up";
    EXPECT_EQ(Pages(4), "0");
    Tap("Frame0Next");
    EXPECT_EQ(Pages(4), "1");
    EXPECT_TRUE(HasClass("Badge", "from"));
    Step();
    EXPECT_FALSE(HasClass("Badge", "from"));
    Tap("Frame1Next");
    EXPECT_EQ(Pages(4), "2");
    EXPECT_EQ(Projector(), 3u);
    Step();
    Tap("Frame2Question");
    EXPECT_EQ(Pages(4), "3");
    EXPECT_EQ(Projector(), 3u) << "the question turns the page without a sound";
    EXPECT_FALSE(Game().IsPrologueShown());
    Tap("Frame3Next");
    EXPECT_TRUE(Game().IsPrologueShown());
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Menu"}));
    EXPECT_EQ(Projector(), 4u);
}

TEST_F(ComicComponentTest, APageBeyondTheLastShowsNoPanelAndNoButton) {
    Game().CinematicFrame = 4;
    ShowFinish();
    EXPECT_EQ(Pages(4), "");
    for (const char* button : {"Frame0Next", "Frame1Next", "Frame2Question", "Frame3Next"}) {
        Engine::UI::VisualElement* e = E(button);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(Panel().Pick(e->worldBound().center()) == e, false) << button;
    }
}

// The intro leaves the page index at 5; the finish cinematic shows its comic from page 0 even so,
// so its pages are seen in order and its last button is reached.
TEST_F(ComicComponentTest, TheFinishComicAfterTheIntroStartsAtItsFirstPage) {
    Show();
    Tap("Frame0Next");
    Game().CinematicFrame = 3;
    EventEmitter::EmitCinematicFrameChange();
    Tap("Frame3Next");
    Tap("Frame4WhyFlower");
    ASSERT_EQ(Game().CinematicFrame, 5);

    Engine::GameObject* go = Engine::GameObject::Create("Finish", nullptr, false);
    auto* finish = go->AddComponent<Cinematics::PrologueFinishController>();
    finish->Door = Engine::GameObject::Create("Door");
    finish->DoorFrom = &Engine::GameObject::Create("From")->transform();
    finish->DoorTo = &Engine::GameObject::Create("To")->transform();
    go->SetActive(true);
    Step(5 * 60);
    shown = UI::UIController::Current()->Find(UIName::PrologueFinish);
    ASSERT_EQ(UI::UIController::Current()->Shown(), shown);
    EXPECT_EQ(Pages(4), "0");
    for (const char* next : {"Frame0Next", "Frame1Next", "Frame2Question"}) {
        Step();
        Tap(next);
    }
    EXPECT_EQ(Pages(4), "3");
    Tap("Frame3Next");
    EXPECT_EQ(Requests().back(), "Menu");
}

}  // namespace
