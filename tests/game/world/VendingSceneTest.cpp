// The ride part's vending display, as the Main scene builds it: hidden until the vending machine is
// used, shown behind the vending screen through its own camera, and hidden again when the player goes
// back, the same object every time.
#include <gtest/gtest.h>

#include "content/scenes/RidePart.h"
#include "content/scenes/SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/UI/SafeAreaContainer.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"
#include "game/vector/SVGRenderer/SVGElement.h"
#include "game/world/Level/RunStates.h"
#include "tests/game/core/ProfileTestSupport.h"

using Engine::GameObject;
using Types::State;

namespace {

class VendingSceneTest : public Testing::ProfileFixture {};

TEST_F(VendingSceneTest, TheDisplayShowsOnlyWhileTheVendingScreenDoes) {
    UI::SafeAreaContainer::RegisterElementTypes();
    PlimbeStudios::SVGRenderer::SVGElement::RegisterElementType();
    Level::RunStates::Register();
    Core::CoreReducer* machine = nullptr;
    // Built as a scene is loaded, so that every object wakes with its settings made.
    Engine::SceneManager::Register("Vending test", [&machine] {
        GameObject::Create("GameState")->AddComponent<Core::GameState>();
        Content::BuildScreens();
        machine = GameObject::Create("CoreReducer")->AddComponent<Core::CoreReducer>();
        machine->IsManual = true;
        auto* sun = GameObject::Create("Sun")->AddComponent<Engine::Light>(Engine::LightType::Directional);
        Content::BuildRide(*machine, sun);
    });
    ASSERT_TRUE(Engine::SceneManager::LoadSceneImmediate("Vending test"));
    Step();
    ASSERT_NE(machine, nullptr);
    Core::GameState* game = Core::GameState::Current();

    const auto found = machine->SceneObjects.find(Level::RunStates::VENDING_SCENE);
    ASSERT_NE(found, machine->SceneObjects.end());
    GameObject* display = found->second.Get();
    ASSERT_NE(display, nullptr);
    EXPECT_FALSE(display->activeSelf());
    ASSERT_NE(display->GetComponentInChildren<Engine::Camera>(true), nullptr) << "it is seen through its own camera";

    game->state = State::Play;
    Core::EventEmitter::EmitStateChange(State::Vending);
    EXPECT_EQ(UI::UIController::Current()->Shown()->UIName, Types::UIName::Vending);
    EXPECT_TRUE(display->activeSelf());
    Core::EventEmitter::EmitStateChange(State::Play);
    EXPECT_FALSE(display->activeSelf());
    Core::EventEmitter::EmitStateChange(State::Vending);
    Step();
    EXPECT_TRUE(display->activeSelf());
    EXPECT_EQ(display, found->second.Get()) << "shown and hidden, never made anew";
}

}  // namespace
