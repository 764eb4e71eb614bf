/*
 * Filters trigger entries down to the controlled character and passes them to the derived exit's
 * Enter, which can then call CountFloor and Bank. Both are guarded by a flag of this exit,
 * _counted and _banked, that Rearm clears on the floor events. Refresh is virtual, so the machine
 * events subscribed here reach the derived exit's own labels.
 */
#include "game/world/Level/ExitTrigger.h"

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextLabel.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/world/Interactable/WorldTrace.h"

namespace Level {

bool ExitTrigger::IsFloorFinished() {
    const Core::GameState* game = Core::GameState::Current();
    // Before the machine count is set, 0 of 0 would compare as equal; the test for more than zero
    // keeps such a floor unfinished.
    return game && game->TotalMachines > 0 && game->FinishedMachines == game->TotalMachines;
}

int ExitTrigger::FloorNumber() {
    const Core::GameState* game = Core::GameState::Current();
    return game ? game->RoomIndex + 1 : 1;
}

// A derived exit that overrides this must call it, or its guards stay set after the first floor.
// OnDisable removes the same four handlers.
void ExitTrigger::OnEnable() {
    Core::EventEmitter::OnMachineFinish.Add(this, &ExitTrigger::Refresh);
    Core::EventEmitter::OnFinishedMachinesSet.Add(this, &ExitTrigger::Refresh);
    Core::EventEmitter::OnFloorChanged.Add(this, &ExitTrigger::Rearm);
    Core::EventEmitter::OnMachineCountSet.Add(this, &ExitTrigger::Rearm);
}

void ExitTrigger::OnDisable() {
    Core::EventEmitter::OnMachineFinish.Remove(this, &ExitTrigger::Refresh);
    Core::EventEmitter::OnFinishedMachinesSet.Remove(this, &ExitTrigger::Refresh);
    Core::EventEmitter::OnFloorChanged.Remove(this, &ExitTrigger::Rearm);
    Core::EventEmitter::OnMachineCountSet.Remove(this, &ExitTrigger::Rearm);
}

void ExitTrigger::Rearm() {
    _counted = false;
    _banked = false;
}

void ExitTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    // The tag alone is not enough, since it does not tell which player controls the character; the
    // registry decides that.
    if (!Registries::ControlledCharacterRegistry::Contains(&other.gameObject())) return;
    if (Interactable::Tracing()) {
        Interactable::Trace("exit_entry",
                            {Engine::Field("exit", name()), Engine::Field("floor", FloorNumber()),
                             Engine::Field("finished", IsFloorFinished()), Engine::Field("banked", _banked)});
    }
    Enter();
}

void ExitTrigger::CountFloor() {
    if (_counted) return;
    // Set before the events go out, so a handler that leads back here cannot count the floor
    // twice.
    _counted = true;
    if (Core::GameState* game = Core::GameState::Current()) {
        Core::EventEmitter::EmitTryIncCharacterFloorCounter(game->Character, FloorNumber());
        // A floor finished is its room finished once more.
        Core::EventEmitter::EmitTryIncRoomFinishedCounter(static_cast<int>(game->Room));
    }
}

bool ExitTrigger::Bank(int multiplier, Types::State state) {
    Core::GameState* game = Core::GameState::Current();
    if (_banked || !game) return false;
    // Set only once a GameState is known to exist, so a call without one uses up nothing, and
    // before BankOil and the state request, so a nested call is refused.
    _banked = true;
    const int oil = game->BankOil(multiplier);
    if (Interactable::Tracing()) {
        Interactable::Trace(
            "bank", {Engine::Field("exit", name()), Engine::Field("oil", oil), Engine::Field("banked", game->Oil()),
                     Engine::Field("state", Engine::ToString(state))});
    }
    // Requested last, so whatever reacts to the new state finds the oil already banked.
    Core::EventEmitter::EmitStateChange(state);
    return true;
}

void ExitTrigger::Show(const Engine::Ref<Engine::GameObject>& display, bool shown) {
    if (display) display->SetActive(shown);
}

void ExitTrigger::Label(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace Level
