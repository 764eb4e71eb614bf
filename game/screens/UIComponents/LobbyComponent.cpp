/*
 * Runs the older lobby display from two hooks: after enable it subscribes, binds its buttons and
 * starts two endless routines, and before disable it drops the subscriptions. The daily-task panel
 * is redrawn from the current game state and task controller on each timer tick, so nothing about
 * the task is kept in the screen. A press on the claim button reads the same state again before it
 * asks for the star claim.
 */
#include "game/screens/UIComponents/LobbyComponent.h"

#include <string>

#include "game/core/Common/Coroutines.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Daily/DailyTaskController.h"
#include "game/progression/Daily/DailyTaskRenderer.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Core::EventEmitter;
using Daily::DailyTaskController;
using Daily::DailyTaskRenderer;
using ScreenElements::Find;
using ScreenElements::SetText;
using Types::State;

LobbyComponent::LobbyComponent() {
    _bus.Follow(this, EventEmitter::OnCounterShow, &LobbyComponent::HandleCounter);
    SetAfterEnable([this] { OnShow(); });
    SetBeforeDisable([this] { OnHide(); });
}

// Destroyed while shown, the screen would leave its listeners on the bus.
LobbyComponent::~LobbyComponent() { OnHide(); }

void LobbyComponent::OnShow() {
    _movement.Subscribe();
    _bus.Subscribe();
    _movement.Bind();
    ScreenElements::OnClick(*this, "TonyCupInfo", [] { EventEmitter::EmitStateChange(State::VevezCupInfo); });
    ScreenElements::OnClick(*this, "ClaimStars", [this] { ClaimStars(); });
    SetDailyTask();
    StartRoutine(HandleTaskTimer());
    StartRoutine(_movement.HandleWater());
}

// Runs before a disable and again from the destructor, so both Unsubscribe calls have to be
// harmless when nothing is subscribed.
void LobbyComponent::OnHide() {
    _movement.Unsubscribe();
    _bus.Unsubscribe();
}

void LobbyComponent::SetDailyTask() {
    // Hidden before the early return below, so the panel stays out of sight whether or not there
    // is a task to draw. The elements after it are still filled.
    Hide(Find(*this, "DailyTask"));
    const Core::GameState* game = Core::GameState::Current();
    DailyTaskController* controller = DailyTaskController::Current();
    if (!game || game->IsDailyTaskCompleted() || !controller) return;
    const Daily::DailyTasks::TaskParams task = controller->GetTask(DailyTaskController::OFFSET);
    Toggle(Find(*this, "ClaimStars"), DailyTaskController::IsCurrentTaskCompleted(task));
    SetText(*this, "Task", DailyTaskRenderer::RenderTaskString(task));
    if (const DailyTaskRenderer* renderer = DailyTaskRenderer::Current()) {
        if (Element* icon = Find(*this, "TaskIcon")) icon->style().backgroundImage = renderer->RenderTaskIcon(task);
    }
    SetText(*this, "TaskCounter", DailyTaskRenderer::RenderTaskCounter(task));
    SetText(*this, "StarLabel", DailyTaskRenderer::RenderStarLabel(task));
    SetText(*this, "TaskTimer", DailyTaskRenderer::RenderTaskTimer());
}

void LobbyComponent::SetDailyTimer() {
    // Written here as well because SetDailyTask returns early once the day's task is completed or
    // a controller is lacking; without this line the countdown would stand still then.
    SetText(*this, "TaskTimer", DailyTaskRenderer::RenderTaskTimer());
    SetDailyTask();
}

Engine::Routine LobbyComponent::HandleTaskTimer() {
    for (;;) {
        // Refreshed before the first wait, so the panel is current at once and not a second after
        // showing.
        SetDailyTimer();
        co_await Engine::WaitForSeconds(TIMER_TICK);
    }
}

// Every pop-up brings its own removal, so a second one within the time is cut short by the first's.
void LobbyComponent::HandleCounter(Types::Counter counter) {
    SetText(*this, "CounterLabel", Core::CountersController::GetString(counter, false, 0));
    ToggleClass(Find(*this, "Counter"), "active", true);
    StartRoutine(
        Common::Coroutines::WithDelay([this] { ToggleClass(Find(*this, "Counter"), "active", false); }, COUNTER_TIME));
}

// The task is fetched again at the press, since the button's display can be up to one tick old.
void LobbyComponent::ClaimStars() {
    const Core::GameState* game = Core::GameState::Current();
    DailyTaskController* controller = DailyTaskController::Current();
    if (!game || game->IsDailyTaskCompleted() || !controller) return;
    if (DailyTaskController::IsCurrentTaskCompleted(controller->GetTask(DailyTaskController::OFFSET))) {
        EventEmitter::EmitStateChange(State::StarsClaim);
    }
}

}  // namespace UIComponents
