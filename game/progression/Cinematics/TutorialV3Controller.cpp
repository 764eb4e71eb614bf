/*
 * Runs the tutorial level as one coroutine that plays camera shots, hints, a guided machine check
 * and a wall reveal in a fixed order. The event handlers just raise counters or set a flag, and
 * DoTutorial waits on those. Hints are paired through two counts: a close raises _hintCount, and
 * the script raises its own hintCount before it shows the next hint. Enabling starts the script
 * and the listening; disabling stops the listening, destroys the guides and releases a held check.
 */
#include "game/progression/Cinematics/TutorialV3Controller.h"

#include <map>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Core/VarController.h"
#include "game/core/Types/UIContextStrings.h"
#include "game/core/UI/UIController.h"
#include "game/progression/Guide/GuideRenderer.h"

namespace Cinematics {

using Core::EventEmitter;
using Types::State;

namespace {

constexpr float MOVE_TIME = 1.0f;

// False without a GameState, so a wait built on it goes on waiting instead of passing.
bool InState(State state) {
    const Core::GameState* game = Core::GameState::Current();
    return game && game->state == state;
}

// An unset reference is passed over, so a level may leave out an object such as WallShadow without
// stopping the script.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void PushHintScreen(const char* text) {
    UI::UIController* screens = UI::UIController::Current();
    if (!screens) return;
    UI::UIContext context;
    context.Strings = std::map<std::string, std::string>{
        {std::string(Engine::ToString(Types::UIContextStrings::HintLine)), std::string(text)}};
    screens->Push(Types::UIName::Hint, std::move(context));
}

void LogHintRead() { Core::IAnalytics::Current().LogEvent("hint_read"); }

}  // namespace

TutorialV3Controller::TutorialV3Controller() {
    _bus.Follow(this, EventEmitter::OnHintNext, &TutorialV3Controller::HandleHintNext);
    _bus.Follow(this, EventEmitter::OnCheckToggle, &TutorialV3Controller::HandleCheck);
    _bus.Follow(this, EventEmitter::OnTrigger, &TutorialV3Controller::HandleTrigger);
}

void TutorialV3Controller::OnEnable() {
    // DoTutorial's own count starts at 0, so this one must too: a leftover 2 would let the first
    // two hint waits pass before anything was closed.
    _hintCount = 0;
    if (Core::GameState* game = Core::GameState::Current()) {
        game->TotalMachines = 1;
        game->FinishedMachines = 0;
        EventEmitter::EmitMachineCountSet();
    }
    StartRoutine(DoTutorial());
    _bus.Subscribe();
}

void TutorialV3Controller::OnDisable() {
    _bus.Unsubscribe();
    if (Engine::GameObject* guide = _guide1.Get()) Engine::Destroy(guide);
    if (Engine::GameObject* guide = _guide2.Get()) Engine::Destroy(guide);
    // The level may go (a scare's restart, the exit) while the first check is held for its hint: a
    // machine anywhere after it must not wait forever.
    if (Core::GameState* game = Core::GameState::Current()) game->CheckPaused = false;
}

void TutorialV3Controller::HandleHintNext() { ++_hintCount; }

void TutorialV3Controller::HandleCheck(Types::CheckType, bool isEnabled) {
    if (isEnabled) ++_checkCount;
}

void TutorialV3Controller::HandleTrigger(Types::Trigger type) {
    if (type == Types::Trigger::TutorialV3Altered) _triggered = true;
}

// Leaves all four cameras off, so the caller must turn one on straight after. A shot can then
// start without knowing which camera was active before it.
void TutorialV3Controller::ResetCameras() {
    for (const auto* camera : {&CharacterCamera, &Camera1, &Camera2, &Camera3}) SetActive(*camera, false);
}

// `hintCount` refers to a local of DoTutorial, whose frame outlives this routine because it awaits
// it. With one hint closed and hintCount at 1, the wait holds at 1 < 1 and passes at 1 < 2 after
// the next close. The caller must then raise hintCount, or the following hint's wait would pass at
// once.
Engine::Routine TutorialV3Controller::PushHint(int index, int& hintCount) {
    EventEmitter::EmitSound(Types::SClip::SlideProjector);
    PushHintScreen(HINTS[index]);
    co_await Engine::WaitUntil([this, &hintCount] { return hintCount < _hintCount; });
}

Engine::Routine TutorialV3Controller::Move(const Engine::Ref<Engine::GameObject>& target,
                                           const Engine::Ref<Engine::Transform>& from,
                                           const Engine::Ref<Engine::Transform>& to) {
    Engine::Ref<Engine::Transform> moved = target ? &target->transform() : nullptr;
    Engine::Routine move = Common::Coroutines::TransformLerp(moved, from, to, MOVE_TIME, 0);
    co_await move;
}

Engine::GameObject* TutorialV3Controller::DrawGuide(const Engine::Ref<Engine::Transform>& from,
                                                    const Engine::Ref<Engine::Transform>& to) {
    std::vector<Engine::Vector3> points;
    if (from) points.push_back(from->position());
    if (to) points.push_back(to->position());
    return Guide::GuideRenderer::Render(points, &transform(), GuideMaterial);
}

Engine::Routine TutorialV3Controller::DoTutorial() {
    co_await Engine::WaitUntil([] { return InState(State::TutorialV3); });
    co_await Engine::EndOfFrame{};

    Core::IAnalytics::Current().LogEvent("tutorial_start");
    int hintCount = 0;
    ResetCameras();
    SetActive(Camera1, true);
    EventEmitter::EmitSound(Types::SClip::SlideProjector);
    // Through the job queue, so that the hint comes over the in-run display the state queued first.
    Common::Jobs::Add(this, [] { PushHintScreen(HINTS[0]); });
    co_await Engine::WaitUntil([this, &hintCount] { return hintCount < _hintCount; });

    ++hintCount;
    {
        Engine::Routine move = Move(Camera1, Camera1From, Camera1To);
        co_await move;
    }
    {
        Engine::Routine hint = PushHint(1, hintCount);
        co_await hint;
    }

    ++hintCount;
    LogHintRead();
    ResetCameras();
    SetActive(CharacterCamera, true);
    EventEmitter::EmitJoystickFade();
    _guide1 = DrawGuide(Guide1From, Guide1To);
    co_await Engine::WaitUntil([this] { return _checkCount > 0; });

    // Set before the hint is pushed, so the check is already held while the hint is read. It is
    // cleared after the close below, or in OnDisable when the level goes first.
    if (Core::GameState* game = Core::GameState::Current()) game->CheckPaused = true;
    {
        Engine::Routine hint = PushHint(2, hintCount);
        co_await hint;
    }

    ++hintCount;
    LogHintRead();
    if (Core::GameState* game = Core::GameState::Current()) game->CheckPaused = false;
    // Sent after the pause is lifted, so listeners find the check free to run. HandleCheck may
    // count this toggle too, which is harmless: nothing below waits on _checkCount.
    EventEmitter::EmitCheckToggle(Types::CheckType::Bar, true);
    co_await Engine::WaitUntil([] {
        const Core::GameState* game = Core::GameState::Current();
        return game && game->FinishedMachines > 0;
    });

    // The machine can be finished while another state is current, so the next camera shot waits
    // until the level's own state is back.
    co_await Engine::WaitUntil([] { return InState(State::TutorialV3); });
    SetActive(_guide1, false);
    ResetCameras();
    SetActive(Camera2, true);
    {
        Engine::Routine move = Move(Camera2, Camera2From, Camera2To);
        co_await move;
    }
    {
        Engine::Routine hint = PushHint(3, hintCount);
        co_await hint;
    }

    ++hintCount;
    LogHintRead();
    SetActive(TriggerObj, true);
    ResetCameras();
    SetActive(CharacterCamera, true);
    _guide2 = DrawGuide(Guide2From, Guide2To);
    co_await Engine::WaitUntil([this] { return _triggered; });

    const bool shortVariant = Core::VarController::IsVar(SHORT_VARIANT);
    if (!shortVariant) {
        ResetCameras();
        SetActive(Camera3, true);
    }
    SetActive(WallShadow, false);
    {
        Engine::Routine move = Move(Wall, WallFrom, WallTo);
        co_await move;
    }
    SetActive(WarningEffect, true);
    // The short variant ends here: it skipped Camera3, so the character's camera is still active
    // and needs no switch back, and the last two hints are left out. The long one keeps Camera3 on
    // through both hints and frees the agent after them.
    if (shortVariant) {
        if (Agent) Agent->SetEnabled(true);
        co_return;
    }
    {
        Engine::Routine hint = PushHint(4, hintCount);
        co_await hint;
    }

    ++hintCount;
    LogHintRead();
    {
        Engine::Routine hint = PushHint(5, hintCount);
        co_await hint;
    }

    ++hintCount;
    LogHintRead();
    ResetCameras();
    SetActive(CharacterCamera, true);
    if (Agent) Agent->SetEnabled(true);
}

}  // namespace Cinematics
