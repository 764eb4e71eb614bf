/*
 * Plays a fixed sequence of timed moves, hints and waits for the player as one coroutine started
 * at enabling. Each move has a timer that poses its object and a flag that the timer's end sets;
 * Play starts the timer and waits for that flag. The player's progress reaches the script as
 * polled values: FinishedMachines in the game state and _triggerReached, set by HandleTrigger.
 * Beside the sequence, HandleCheck shows a single hint when a check is first switched on and holds
 * CheckPaused until ReleaseCheck gives it back.
 */
#include "game/progression/Cinematics/PrologueController.h"

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/UI/UIController.h"

namespace Cinematics {

using Core::EventEmitter;
using Types::State;

namespace {

// Indexed by the value of Actions, so the order must match the enum: Wall2 has the value 3 and
// takes the fourth entry.
constexpr std::array<const char*, 5> ACTION_IDS = {"Camera1", "Wall1", "Camera2", "Wall2", "Camera3"};

std::string Id(PrologueController::Actions action) { return ACTION_IDS[static_cast<size_t>(action)]; }

// A camera or wall moved between two poses; `withRotation` false leaves its rotation alone.
void Pose(const Engine::Ref<Engine::GameObject>& object, const Engine::Ref<Engine::Transform>& from,
          const Engine::Ref<Engine::Transform>& to, float progress, bool withRotation) {
    // With a reference missing nothing moves, but the timer still runs to its end and sets its
    // flag, so the script does not stall.
    if (!object || !from || !to) return;
    Engine::Transform& t = object->transform();
    t.SetPosition(Engine::Vector3::Lerp(from->position(), to->position(), progress));
    if (withRotation) t.SetRotation(Engine::Quaternion::Slerp(from->rotation(), to->rotation(), progress));
}

void Snap(const Engine::Ref<Engine::GameObject>& object, const Engine::Ref<Engine::Transform>& to, bool withRotation) {
    if (!object || !to) return;
    object->transform().SetPosition(to->position());
    if (withRotation) object->transform().SetRotation(to->rotation());
}

// False without a game state, so a wait on it goes on until one exists and is in the prologue.
bool InPrologue() {
    const Core::GameState* game = Core::GameState::Current();
    return game && game->state == State::Prologue;
}

}  // namespace

void PrologueController::OnEnable() {
    // The timers have to exist before the script runs, because Play starts them by id.
    RegisterTimers();
    StartRoutine(DoPrologue());
    EventEmitter::OnCheckToggle.Add(this, &PrologueController::HandleCheck);
    EventEmitter::OnTrigger.Add(this, &PrologueController::HandleTrigger);
}

void PrologueController::OnDisable() {
    EventEmitter::OnCheckToggle.Remove(this, &PrologueController::HandleCheck);
    EventEmitter::OnTrigger.Remove(this, &PrologueController::HandleTrigger);
    // A pause still held is given back here rather than left to the routine that waits for the
    // hint to close.
    ReleaseCheck();
}

// Does nothing if OnDisable has already given the pause back.
void PrologueController::OnDestroy() { ReleaseCheck(); }

void PrologueController::RegisterTimers() {
    // One row of the table below. It points at this controller's members instead of copying them,
    // so a callback reads the references as they stand when it runs.
    struct Move {
        Actions id;
        float seconds;
        const Engine::Ref<Engine::GameObject>* object;
        const Engine::Ref<Engine::Transform>* from;
        const Engine::Ref<Engine::Transform>* to;
        bool withRotation;
        bool* finished;
    };
    const Move moves[] = {
        {Actions::Camera1, 3, &Camera1, &Camera1From, &Camera1To, true, &_camera1Finished},
        {Actions::Wall1, 1, &Wall1, &Wall1From, &Wall1To, false, &_wall1Finished},
        {Actions::Camera2, 2, &Camera2, &Camera2From, &Camera2To, true, &_camera2Finished},
        {Actions::Wall2, 1, &Wall2, &Wall2From, &Wall2To, true, &_wall2Finished},
        {Actions::Camera3, 3, &Camera3, &Camera3From, &Camera3To, true, &_camera3Finished},
    };
    for (const Move& m : moves) {
        // Registered once: the table keeps its timers across a disable.
        if (_timers.Has(Id(m.id))) continue;
        // The callbacks copy the row because the array is gone by the time they run; the pointers
        // in the copy stay valid as long as this controller lives.
        AddTimerAction(
            Id(m.id), [m](float p) { Pose(*m.object, *m.from, *m.to, p, m.withRotation); },
            [m] {
                // The final pose comes before the flag, so whoever sees the flag set finds the
                // object already in place.
                Snap(*m.object, *m.to, m.withRotation);
                *m.finished = true;
            },
            m.seconds);
    }
}

// The argument must be one of the four members listed here: the match is by address, not by the
// object referred to, so a copy of a reference would match none and switch all four off.
void PrologueController::ShowOnly(const Engine::Ref<Engine::GameObject>& shown) {
    for (const Engine::Ref<Engine::GameObject>* each : {&Character, &Camera1, &Camera2, &Camera3}) {
        if (Engine::GameObject* object = each->Get()) object->SetActive(each == &shown);
    }
}

Engine::Routine PrologueController::GiveHint(const char* text) {
    // The text is stored before the state is requested, so whatever reacts to the change finds the
    // new hint.
    if (Core::GameState* game = Core::GameState::Current()) game->Hint = text;
    EventEmitter::EmitStateChange(State::Hint);
    // This holds the script only while the state is something other than Prologue; the change to
    // Hint is what makes it wait.
    co_await Engine::WaitUntil(InPrologue);
}

// The flag is taken by reference and read again at each test, so it must be the member that this
// action's timer sets; a copied value would never change.
Engine::Routine PrologueController::Play(Actions action, const bool& finished) {
    ExecuteAction(Id(action));
    co_await Engine::WaitUntil([&finished] { return finished; });
}

Engine::Routine PrologueController::DoPrologue() {
    _step = 1;
    ShowOnly(Camera1);
    if (UI::UIController* screens = UI::UIController::Current()) screens->Clear();
    co_await Play(Actions::Camera1, _camera1Finished);

    _step = 2;
    co_await GiveHint(MACHINE_HINT);

    _step = 3;
    if (Core::GameState* game = Core::GameState::Current()) {
        // Both counts are set before the event goes out and before the wait below, which a
        // leftover finished count would end at once.
        game->TotalMachines = 1;
        game->FinishedMachines = 0;
    }
    EventEmitter::EmitMachineCountSet();
    ShowOnly(Character);
    co_await Engine::WaitUntil([] {
        const Core::GameState* game = Core::GameState::Current();
        return game && game->FinishedMachines > 0;
    });

    _step = 4;
    // Camera2 stays the shown view through the wall's move and then its own flight, so no switch
    // is needed between the two.
    ShowOnly(Camera2);
    co_await Play(Actions::Wall1, _wall1Finished);

    _step = 5;
    co_await Play(Actions::Camera2, _camera2Finished);

    _step = 6;
    co_await GiveHint(PICKUP_HINT);

    _step = 7;
    ShowOnly(Character);
    // The flag stays set once raised, so a trigger reached before this step also counts.
    co_await Engine::WaitUntil([this] { return _triggerReached; });

    _step = 8;
    // From here Camera3 is the view for the second wall, both hints about the altered employee,
    // its own flight and the last hint.
    ShowOnly(Camera3);
    co_await Play(Actions::Wall2, _wall2Finished);

    _step = 9;
    co_await GiveHint(ALTERED_HINT);
    _step = 10;
    co_await GiveHint(REACH_HINT);

    _step = 11;
    co_await Play(Actions::Camera3, _camera3Finished);

    _step = 12;
    co_await GiveHint(ESCAPE_HINT);

    _step = 13;
    ShowOnly(Character);
    if (AltAgent) AltAgent->SetEnabled(true);
    _step = 14;
}

void PrologueController::HandleCheck(Types::CheckType, bool isEnabled) {
    // Switching a check off is ignored and does not use up the one hint.
    if (!isEnabled || _isCheckHintShown) return;
    // Taken at once: a second check switched on within the frame must not bring a second hint.
    _isCheckHintShown = true;
    StartRoutine(Common::Coroutines::AfterFrame([this] {
        Core::GameState* game = Core::GameState::Current();
        if (!game) return;
        game->Hint = CHECK_HINT;
        // The pointer waits while the player reads how to stop it; the hint's close gives it back.
        game->CheckPaused = true;
        // Set together with CheckPaused to mark the pause as this script's own; without the mark
        // ReleaseCheck would leave the pause on.
        _holdsCheck = true;
        EventEmitter::EmitStateChange(State::Hint);
        StartRoutine(Common::Coroutines::After(
            [] {
                // Leaving the hint state for any other ends the wait, and so does the loss of the
                // game state.
                const Core::GameState* now = Core::GameState::Current();
                return !now || now->state != State::Hint;
            },
            [this] { ReleaseCheck(); }));
    }));
}

// Called when the hint closes, at disabling and at destruction. The first call that finds the hold
// gives the pause back and later ones return early, so a pause set elsewhere afterwards is not
// lifted by them.
void PrologueController::ReleaseCheck() {
    if (!_holdsCheck) return;
    _holdsCheck = false;
    if (Core::GameState* game = Core::GameState::Current()) game->CheckPaused = false;
}

void PrologueController::HandleTrigger(Types::Trigger value) {
    switch (value) {
        case Types::Trigger::PrologueFinish:
            EventEmitter::EmitStateChange(State::PrologueFinish);
            break;
        case Types::Trigger::PrologueAltered:
            _triggerReached = true;
            break;
        // Received like the other triggers but has no effect on this script.
        case Types::Trigger::TutorialV3Altered:
            break;
    }
}

}  // namespace Cinematics
