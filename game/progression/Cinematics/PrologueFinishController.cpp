/*
 * Runs a door-closing shot, timed camera cuts and a closing screen as one coroutine per enabling.
 * The door's timer moves it and sets _doorClosed at its end; the coroutine starts that timer by id
 * and polls the flag, so the timer has to be registered first.
 */
#include "game/progression/Cinematics/PrologueFinishController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/UI/UIController.h"

namespace Cinematics {

namespace {
const std::string DOOR_CLOSE = "DoorClose";
}

void PrologueFinishController::OnEnable() {
    // The timer table takes an id once: a second enabling replays the shot on the timer it has.
    if (!_timers.Has(DOOR_CLOSE)) {
        AddTimerAction(
            DOOR_CLOSE,
            [this](float progress) {
                if (!Door || !DoorFrom || !DoorTo) return;
                Door->transform().SetPosition(
                    Engine::Vector3::Lerp(DoorFrom->position(), DoorTo->position(), progress));
            },
            [this] {
                // The flag is set even when the door or its end pose is missing, so the sequence
                // cannot stall on them.
                if (Door && DoorTo) Door->transform().SetPosition(DoorTo->position());
                _doorClosed = true;
            },
            DOOR_SECONDS);
    }
    StartRoutine(DoPrologueFinish());
}

void PrologueFinishController::ShowOnly(const Engine::Ref<Engine::GameObject>& camera) {
    // The match is by address, so the argument must be one of these three members, not a copy.
    for (const Engine::Ref<Engine::GameObject>* each : {&Camera1, &Camera2, &Camera3}) {
        if (Engine::GameObject* object = each->Get()) object->SetActive(each == &camera);
    }
}

Engine::Routine PrologueFinishController::DoPrologueFinish() {
    // Cleared before the timer starts, so a replay waits for the door again instead of passing on
    // the last run's flag.
    _doorClosed = false;
    ShowOnly(Camera1);
    ExecuteAction(DOOR_CLOSE);
    co_await Engine::WaitUntil([this] { return _doorClosed; });
    // With both constants at 1, Camera2 comes up about 2 seconds after the start, the sound at 3
    // and Camera3 at 4.
    co_await Engine::WaitForSeconds(CUT_SECONDS);
    ShowOnly(Camera2);
    co_await Engine::WaitForSeconds(CUT_SECONDS);
    Core::EventEmitter::EmitSound(Types::SClip::Elevator);
    co_await Engine::WaitForSeconds(CUT_SECONDS);
    ShowOnly(Camera3);
    // The intro comic left its page index behind: this comic starts at its own first page.
    if (Core::GameState* game = Core::GameState::Current()) game->CinematicFrame = 0;
    if (UI::UIController* screens = UI::UIController::Current()) screens->Render(Types::UIName::PrologueFinish);
}

}  // namespace Cinematics
