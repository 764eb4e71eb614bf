/*
 * Drives the ball challenge's display from three sources: the joystick events, the event bus, and
 * the stop button's pointer callbacks. The pointer callbacks just set _braking, and the fixed step
 * turns it into brake requests. OnShow and OnHide are a pair: what the first subscribes the second
 * drops, and it clears the brake as well. The score is read afresh from GameState each time it is
 * drawn.
 */
#include "game/screens/UIComponents/ZurezorChallengeComponent.h"

#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Events.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Core::EventEmitter;
using ScreenElements::Find;

// Follow pairs each event with its handler; listening begins with Subscribe in OnShow and ends in
// OnHide.
ZurezorChallengeComponent::ZurezorChallengeComponent() {
    _bus.Follow(this, EventEmitter::OnBallCheckpoint, &ZurezorChallengeComponent::HandleCheckpoint);
    _bus.Follow(this, EventEmitter::OnCounterShow, &ZurezorChallengeComponent::HandleCounter);
    SetAfterEnable([this] { OnShow(); });
    SetBeforeDisable([this] { OnHide(); });
}

// Destroyed while shown, the screen would leave its listeners on the bus.
ZurezorChallengeComponent::~ZurezorChallengeComponent() { OnHide(); }

std::string ZurezorChallengeComponent::ScoreText() {
    const Core::GameState* game = Core::GameState::Current();
    if (!game) return "0 - 0";
    // The stage is printed as its enumerator's number, so renumbering ZurezorLevelStage would
    // change the score shown.
    return std::to_string(static_cast<int>(game->ZurezorLevelStage)) + " - " +
           std::to_string(game->ZurezorChallengeFailsCount);
}

void ZurezorChallengeComponent::OnShow() {
    _joysticks.Subscribe();
    _bus.Subscribe();
    BindStop();
    ScreenElements::SetText(*this, "Version", std::string(Engine::Application::Version()));
    ScreenElements::SetText(*this, "Score", ScoreText());
}

// Runs before each disable and again from the destructor, so it has to stay harmless when nothing
// is subscribed any more.
void ZurezorChallengeComponent::OnHide() {
    _joysticks.Unsubscribe();
    _bus.Unsubscribe();
    // If the screen goes down under a held finger, the release may never reach the button; without
    // this the next showing could start braking by itself.
    _braking = false;
}

void ZurezorChallengeComponent::BindStop() {
    // The cast gives null both when the element is missing and when it is not a Button; the screen
    // then works without a brake.
    auto* stop = dynamic_cast<Engine::UI::Button*>(Find(*this, "Stop"));
    if (!stop) return;
    // Held, not clicked: the brake works for as long as the finger stays on the button.
    stop->RemoveClickHandling();
    stop->RegisterCallback<Engine::UI::PointerDownEvent>([this](Engine::UI::PointerDownEvent&) { _braking = true; });
    stop->RegisterCallback<Engine::UI::PointerUpEvent>([this](Engine::UI::PointerUpEvent&) { _braking = false; });
    // A finger that slides off the button counts as a release, so the brake cannot stick when the
    // lift happens elsewhere.
    stop->RegisterCallback<Engine::UI::PointerLeaveEvent>([this](Engine::UI::PointerLeaveEvent&) { _braking = false; });
}

void ZurezorChallengeComponent::FixedUpdate() {
    UIComponent::FixedUpdate();
    // A press arrives as a single event, so the held flag is what repeats the request on every
    // fixed step.
    if (_braking) EventEmitter::EmitBrake();
}

void ZurezorChallengeComponent::HandleCheckpoint() {
    Show(Find(*this, "GoalEffect"));
    // A second stage within the flash may be cut short by the first one's end.
    StartRoutine(Common::Coroutines::WithDelay([this] { Hide(Find(*this, "GoalEffect")); }, GOAL_EFFECT_TIME));
    // Shows the new stage provided GameState was advanced before the checkpoint event was raised.
    ScreenElements::SetText(*this, "Score", ScoreText());
}

void ZurezorChallengeComponent::HandleCounter(Types::Counter counter) {
    // The text goes in before the class that activates the pop-up, so it does not appear with the
    // previous counter's words.
    ScreenElements::SetText(*this, "CounterLabel", Core::CountersController::GetString(counter, false, 0));
    ToggleClass(Find(*this, "Counter"), "active", true);
    StartRoutine(
        Common::Coroutines::WithDelay([this] { ToggleClass(Find(*this, "Counter"), "active", false); }, COUNTER_TIME));
}

}  // namespace UIComponents
