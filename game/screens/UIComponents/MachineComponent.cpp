#include "game/screens/UIComponents/MachineComponent.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Core::EventEmitter;
using ScreenElements::Find;

namespace {

// Before the first single-player run (the prologue, the scripted tutorial) a machine must be
// finished: there is no Exit.
bool ExitAllowed() {
    const Core::GameState* game = Core::GameState::Current();
    return game && game->SpSessionsCount() > 0;
}

}  // namespace

MachineComponent::MachineComponent() {
    ListSubscriptions();
    SetAfterEnable([this] { OnShow(); });
    SetBeforeDisable([this] { Unsubscribe(); });
}

// Destroyed while shown, the screen would leave its listeners on the bus.
MachineComponent::~MachineComponent() { Unsubscribe(); }

void MachineComponent::ListSubscriptions() {
    _bus.Follow(this, EventEmitter::OnCheckToggle, &MachineComponent::HandleCheckToggle);
    _bus.Follow(this, EventEmitter::OnCheckGradeReset, &MachineComponent::HandleGradeReset);
    _bus.Follow(this, EventEmitter::OnCheckGrade, &MachineComponent::HandleGrade);
    _bus.Follow(this, EventEmitter::OnCounterShow, &MachineComponent::HandleCounter);
}

void MachineComponent::Subscribe() { _bus.Subscribe(); }

void MachineComponent::Unsubscribe() { _bus.Unsubscribe(); }

void MachineComponent::OnShow() {
    Subscribe();
    // No controlled character (it left, or was never registered): there is no work to cancel.
    ScreenElements::OnClick(*this, "Exit", [] {
        if (Engine::GameObject* controlled = Registries::ControlledCharacterRegistry::First()) {
            EventEmitter::EmitCancelInteractWithId(controlled->GetInstanceID());
        }
    });
    if (auto* check = dynamic_cast<Engine::UI::Button*>(Find(*this, "SkillCheck"))) {
        // On the touch itself: a tap timed against the bar must count when the finger lands.
        check->RemoveClickHandling();
        check->RegisterCallback<Engine::UI::PointerDownEvent>(
            [](Engine::UI::PointerDownEvent&) { EventEmitter::EmitCheckTap(); });
    }
    Toggle(Find(*this, "Exit"), ExitAllowed());
}

void MachineComponent::HandleCheckToggle(Types::CheckType checkType, bool isEnabled) {
    if (checkType != Types::CheckType::Bar || !ExitAllowed()) return;
    // No leaving in the middle of a bar check.
    Toggle(Find(*this, "Exit"), !isEnabled);
}

void MachineComponent::HandleGradeReset() {
    ToggleClass(Find(*this, "Splashes"), "from", true);
    Hide(Find(*this, "MachineEffect"));
}

void MachineComponent::HandleGrade(int grade, int oilBonus, int /*progressBonus*/) {
    if (Element* badge = Find(*this, "Grade")) {
        if (grade >= 0 && static_cast<size_t>(grade) < GradesSprites.size()) {
            badge->style().backgroundImage = GradesSprites[static_cast<size_t>(grade)];
        } else {
            Engine::Log::Error("MachineComponent: no badge for grade " + std::to_string(grade) + " (" +
                               std::to_string(GradesSprites.size()) + " authored); the badge is left as it was");
        }
    }
    ScreenElements::SetText(*this, "OilBonusLabel", Engine::Format("+{0}%", oilBonus));
    ToggleClass(Find(*this, "Splashes"), "from", false);
    Show(Find(*this, "MachineEffect"));
}

void MachineComponent::HandleCounter(Types::Counter key) {
    ScreenElements::SetText(*this, "CounterLabel", Core::CountersController::GetString(key, false, 0));
    ToggleClass(Find(*this, "Counter"), "active", true);
    StartRoutine(
        Common::Coroutines::WithDelay([this] { ToggleClass(Find(*this, "Counter"), "active", false); }, COUNTER_TIME));
}

}  // namespace UIComponents
