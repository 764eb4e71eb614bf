/*
 * Puts together by hand the least the cards screen needs: a GameState, a tagged camera with a
 * plain background, the cards, the screens and the state machine. A last component fills in the
 * run's cards and coins as it starts, then renders the screen straight through the UIController,
 * without a state change.
 */
#include "content/showcase/CardsScreenScene.h"

#include <string>

#include "content/scenes/SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/core/Core/GameState.h"
#include "game/core/UI/UIController.h"

namespace Content {
namespace {

using Engine::GameObject;
using Types::Cards;

// Three floors into a run, with a hand of one good and one one-floor bad card on offer.
class CardsScreenRun : public Engine::Component {
protected:
    void Start() override {
        Core::GameState& game = *Core::GameState::Current();
        game.StackCards = {Cards::NeuthPlus,   Cards::CheckSpeed, Cards::BoxPlus,
                           Cards::AlteredPlus, Cards::HeartPlus,  Cards::MachineComplexityPlus};
        game.HandCards = {Cards::TechPlus, Cards::Blizzard};
        game.SetCoins(3);
        // Comes after the cards and coins are set, so that the screen has them to read as it
        // renders. Both GameState and UIController are used unchecked, so the scene has to hold
        // them by the time this starts.
        UI::UIController::Current()->Render(Types::UIName::Cards);
    }
};

void BuildCardsScreen() {
    GameObject::Create("GameState")->AddComponent<Core::GameState>();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    // The tag marks this as the scene's main camera for code that looks it up by tag.
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Engine::Color(0.06f, 0.08f, 0.14f);
    BuildCards();
    BuildScreens();
    BuildStateMachine(true);
    GameObject::Create("Run")->AddComponent<CardsScreenRun>();
}

}  // namespace

void RegisterCardsScreenScene() { Engine::SceneManager::Register("CardsScreen", BuildCardsScreen); }

}  // namespace Content
