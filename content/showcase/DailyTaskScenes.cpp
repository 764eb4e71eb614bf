/*
 * Makes the day's task count as done when a scene starts, by raising the counter that the task is
 * measured by. The same component serves two uses: added alone to another scene it stops there,
 * and in the claim scene built here it goes on to set coins and stars and render the claim screen.
 */
#include "content/showcase/DailyTaskScenes.h"

#include "content/scenes/DailyTaskPart.h"
#include "content/scenes/SceneParts.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/core/Core/GameState.h"
#include "game/core/UI/UIController.h"
#include "game/progression/Daily/DailyCountersController.h"
#include "game/progression/Daily/DailyTaskController.h"

namespace Content {
namespace {

using Engine::GameObject;

class DoneDailyTask : public Engine::Component {
public:
    // False leaves the host scene's coins, stars and screen alone; only the claim scene turns it
    // on.
    bool ShowClaim = false;

protected:
    void Start() override {
        Daily::DailyTaskController* controller = Daily::DailyTaskController::Current();
        Core::GameState* game = Core::GameState::Current();
        // A scene without the daily task or a GameState is left as it is.
        if (!controller || !game) return;
        const Daily::DailyTasks::TaskParams task = controller->GetTask(Daily::DailyTaskController::OFFSET);
        // The counter is chosen by the task's type and set to exactly the count asked for: a task
        // with a Count of 3 gets a counter of 3. Whichever task the day brings is thus done.
        Daily::DailyCountersController::Set(Daily::DailyTaskController::CounterOf(task.Type), task.Count);
        // Done but not yet claimed: the completed flag is cleared, so a flag left from an earlier
        // claim does not hide this one.
        game->SetIsDailyTaskCompleted(false);
        if (!ShowClaim) return;
        game->SetCoins(5);
        game->SetStars(7);
        UI::UIController::Current()->Render(Types::UIName::ClaimStars);
    }
};

void BuildClaimStarsScreen() {
    GameObject::Create("GameState")->AddComponent<Core::GameState>();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Engine::Color(0.06f, 0.08f, 0.14f);
    // The daily task has to be in the scene by the time the component below starts, or that
    // returns early and no claim is shown.
    BuildDailyTask();
    BuildScreens();
    BuildStateMachine(true);
    GameObject::Create("Claim")->AddComponent<DoneDailyTask>()->ShowClaim = true;
}

}  // namespace

void AddDoneDailyTask() { GameObject::Create("DoneDailyTask")->AddComponent<DoneDailyTask>(); }

void RegisterDailyTaskScenes() { Engine::SceneManager::Register("ClaimStarsScreen", BuildClaimStarsScreen); }

}  // namespace Content
