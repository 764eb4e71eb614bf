#include "content/showcase/RunScreensScene.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "content/scenes/SceneParts.h"
#include "content/scenes/VendingPreview.h"
#include "content/showcase/PlayScreenScene.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Types/UIContextStrings.h"
#include "game/core/UI/UIController.h"
#include "game/online/External/AdsController.h"
#include "game/online/External/LogsController.h"

namespace Content {
namespace {

using Core::EventEmitter;
using Engine::GameObject;
using Types::State;

// Sets a run's state up and enters the screen's state; the vending preview is handed over.
using Enter = std::function<void(Core::GameState&, GameObject* preview)>;

// Sets the run up and enters its state once every object of the scene has woken.
class RunScreenStart : public Engine::Component {
public:
    Enter EnterState;
    Engine::Ref<GameObject> Preview;

protected:
    void Start() override {
        Core::GameState& game = *Core::GameState::Current();
        game.Character = Types::CharacterName::Rollie;
        // A player past the first run: every way on is offered.
        game.SetSpSessionsCount(3);
        EventEmitter::EmitStateChange(State::Play);
        if (EnterState) EnterState(game, Preview.Get());
    }
};

void EnterMachine(Core::GameState&, GameObject*) {
    EventEmitter::EmitStateChange(State::Machine);
    EventEmitter::EmitCheckGrade(3, 33, 0);
    EventEmitter::EmitCounterShow(Types::Counter::AGrade);
}

void EnterDeath(Core::GameState& game, GameObject*) {
    game.SetCoins(5);
    game.RespawnPrice = 1;  // the second death of the run costs two
    game.Hearts = 0;
    EventEmitter::EmitStateChange(State::Death);
}

void EnterWin(Core::GameState& game, GameObject*) {
    game.UnsafeOil = 120;
    game.FinishedMachines = game.TotalMachines = 5;
    EventEmitter::EmitStateChange(State::Win);
}

void EnterVending(Core::GameState& game, GameObject* preview) {
    game.UnsafeOil = 240;
    game.SetCoins(2);
    game.RoomIndex = 3;
    EventEmitter::EmitStateChange(State::Vending);
    // As the vending state does, its screen and then its scene part, with the player browsed on
    // to the banana: the preview camera has slid along the shelf to it.
    game.PreviewItem = Types::Items::Banana;
    UI::UIController::Current()->Render(Types::UIName::Vending);
    if (preview) preview->SetActive(true);
    EventEmitter::EmitPreviewItemSet();
}

// A tutorial's hint over the in-run display, as a script pushes it.
void EnterHint(Core::GameState&, GameObject*) {
    UI::UIContext context;
    context.Strings =
        std::map<std::string, std::string>{{std::string(Engine::ToString(Types::UIContextStrings::HintLine)),
                                            "Walk up to a machine and press Interact to fix it"}};
    UI::UIController::Current()->Push(Types::UIName::Hint, std::move(context));
}

// The loading screen over the corridor, as the state machine shows it while a floor is built.
void EnterLoading(Core::GameState&, GameObject*) { UI::UIController::Current()->Render(Types::UIName::Loading); }

void BuildRunScreen(Enter enter) {
    GameObject::Create("GameState")->AddComponent<Core::GameState>();
    GameObject* services = GameObject::Create("Services");
    services->AddComponent<External::LogsController>();
    services->AddComponent<External::AdsController>();
    GameObject::Create("ControlledCharacterRegistry")->AddComponent<Registries::ControlledCharacterRegistry>();
    BuildLabCorridor();
    GameObject* preview = BuildVendingPreview();
    BuildScreens();
    BuildStateMachine(true);
    auto* start = GameObject::Create("Run")->AddComponent<RunScreenStart>();
    start->EnterState = std::move(enter);
    start->Preview = preview;
}

}  // namespace

void RegisterRunScreensScenes() {
    Engine::SceneManager::Register("MachineScreen", [] { BuildRunScreen(EnterMachine); });
    Engine::SceneManager::Register("DeathScreen", [] { BuildRunScreen(EnterDeath); });
    Engine::SceneManager::Register("WinScreen", [] { BuildRunScreen(EnterWin); });
    Engine::SceneManager::Register("VendingScreen", [] { BuildRunScreen(EnterVending); });
    Engine::SceneManager::Register("HintScreen", [] { BuildRunScreen(EnterHint); });
    Engine::SceneManager::Register("LoadingScreen", [] { BuildRunScreen(EnterLoading); });
}

}  // namespace Content
