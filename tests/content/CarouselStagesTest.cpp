// The menu's carousel switches off the stages its camera cannot see, so their characters are neither
// posed nor gathered for drawing; a stage paged to is on and drawn in the very frame that follows,
// and a wide screen that shows the neighbours keeps them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/templates/characters/Characters.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "tests/support/GameHarness.h"

using Engine::GameObject;

namespace {

class CarouselStagesTest : public Testing::GameHarness {
protected:
    void BootToMenu(int width, int height) {
        Boot();
        Engine::Input::SetScreenSize(width, height);
        ASSERT_TRUE(FramesUntil([] { return State() == Types::State::Menu; }));
        Frames(2);
        ASSERT_NE(Carousel(), nullptr);
    }
    static GameObject* Carousel() { return Engine::World::Current().Find("CharacterPickScene"); }
    // The stages (one per character, named after it) that are on, in the row's order.
    static std::vector<std::string> StagesOn() {
        std::vector<std::string> on;
        for (Engine::Transform* child : Carousel()->transform().children()) {
            GameObject& spot = child->gameObject();
            if (spot.GetComponentInChildren<Engine::Renderer>(true) && spot.activeSelf()) on.push_back(spot.name());
        }
        return on;
    }
    static int RenderersOn(const std::string& stage) {
        int count = 0;
        for (Engine::Transform* child : Carousel()->transform().children()) {
            if (child->gameObject().name() != stage) continue;
            count = static_cast<int>(child->gameObject().GetComponentsInChildren<Engine::Renderer>().size());
        }
        return count;
    }
};

TEST_F(CarouselStagesTest, APhoneShowsTheChosenStageAloneAndAPagedToStageIsDrawnInTheNextFrame) {
    BootToMenu(720, 1280);
    EXPECT_EQ(StagesOn(), std::vector<std::string>{"Rollie"});
    // Nothing but the chosen character is in view, so nothing is gathered only to be culled.
    EXPECT_EQ(Engine::Graphics::lastFrame().culled, 0);
    EXPECT_EQ(Engine::Graphics::lastFrame().draws, RenderersOn("Rollie"));

    ASSERT_TRUE(Tap("Next"));
    Frames(1);
    EXPECT_EQ(StagesOn(), std::vector<std::string>{"Suk"});
    ASSERT_GT(RenderersOn("Suk"), 0);
    EXPECT_EQ(Engine::Graphics::lastFrame().draws, RenderersOn("Suk")) << "the stage paged to was not drawn";

    ASSERT_TRUE(Tap("Prev"));
    ASSERT_TRUE(Tap("Prev"));  // round the end of the row
    Frames(1);
    EXPECT_EQ(StagesOn(), std::vector<std::string>{std::string(Engine::ToString(Content::PLAYABLE_CHARACTERS.back()))});
}

TEST_F(CarouselStagesTest, AWideScreenKeepsTheNeighboursItShows) {
    BootToMenu(1920, 1080);
    EXPECT_EQ(StagesOn(), (std::vector<std::string>{"Rollie", "Suk"}));
    ASSERT_TRUE(Tap("Next"));
    Frames(1);
    EXPECT_EQ(StagesOn(), (std::vector<std::string>{"Rollie", "Suk", "Eg"}));
}

}  // namespace
