/*
 * Drives the dial of a bar check from events and the game state. A toggle event shows or hides
 * Scene and places the hit zone, FixedUpdate turns the pointer while the dial is shown, and an
 * effect event plays the result. Toggle and effect events pass the same filter on check type and
 * raising machine, so several dials can listen at once.
 */
#include "game/world/Machines/BarCheck.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/world/Machines/Machine.h"

namespace Machines {

namespace {

using Core::EventEmitter;

void TurnTo(const Engine::Ref<Engine::GameObject>& object, Engine::Vector3 from, Engine::Vector3 to, float t) {
    // The fraction t runs from one authored angle to the other: 0.25 between 0 and 90 degrees
    // gives 22.5.
    if (object) object->transform().SetLocalEulerAngles(Engine::Vector3::Lerp(from, to, t));
}

}  // namespace

void BarCheck::Awake() {
    if (Scene && transform().IsChildOf(&Scene->transform())) {
        Engine::Log::Error("BarCheck on '" + name() + "': it sits inside its Scene '" + Scene->name() +
                           "', so hiding the dial would stop it; put it on an object outside the dial");
    }
    const std::string shake(Engine::ToString(Actions::Shake));
    AddTimerAction(
        shake,
        [this](float t) {
            if (!Bar) return;
            const float x = 15 * Engine::Mathf::PI * t;
            Bar->transform().SetLocalPosition({DX * std::sin(x) / x, 0, 0});
        },
        [this] { ResetBar(); }, SHAKE_TIME, false, [this] { ResetBar(); });
}

void BarCheck::OnEnable() {
    EventEmitter::OnStateChange.Add(this, &BarCheck::HandleStateChange);
    EventEmitter::OnCheckToggle.Add(this, &BarCheck::HandleCheckToggle);
    EventEmitter::OnCheckEffect.Add(this, &BarCheck::HandleCheckEffect);
}

void BarCheck::OnDisable() {
    EventEmitter::OnStateChange.Remove(this, &BarCheck::HandleStateChange);
    EventEmitter::OnCheckToggle.Remove(this, &BarCheck::HandleCheckToggle);
    EventEmitter::OnCheckEffect.Remove(this, &BarCheck::HandleCheckEffect);
}

void BarCheck::FixedUpdate() {
    // The override replaces the base method, so it must be called here for the base class's own
    // fixed step to run.
    TimerBehaviour::FixedUpdate();
    if (Scene && Scene->activeSelf()) TurnPointer();
}

void BarCheck::HandleStateChange(Types::State state) {
    // Machine and Hint leave the dial as it is; entering another state hides it even if no toggle
    // event came.
    if (state != Types::State::Machine && state != Types::State::Hint && Scene) Scene->SetActive(false);
}

// Without an assigned Machine the dial answers every bar check; otherwise the machine raising the
// check must be this one.
bool BarCheck::IsOwnCheck() const { return !Machine || Machines::Machine::CheckRaiser() == Machine.Get(); }

void BarCheck::HandleCheckToggle(Types::CheckType check, bool isEnabled) {
    if (check != Types::CheckType::Bar || !IsOwnCheck()) return;
    if (Scene) Scene->SetActive(isEnabled);
    // Centres the bar on showing and on hiding, so an offset from an earlier shake is not carried
    // over.
    ResetBar();
    if (!isEnabled) return;
    // Sets the pointer now, or the dial could show its old angle until the next fixed step.
    TurnPointer();
    const Core::GameState* game = Core::GameState::Current();
    // The hit zone is placed once per showing, unlike the pointer; without a game state it takes
    // its starting angles.
    TurnTo(Hit, HitFromAngles, HitToAngles, game ? game->BarCheckHit : 0);
}

void BarCheck::HandleCheckEffect(Types::CheckType check, int chainI, bool success) {
    if (check != Types::CheckType::Bar || !IsOwnCheck()) return;
    if (success) {
        // Chain 1 takes the first pitch in CHAIN_PITCH; 0, or a number past the table's end, plays
        // at normal pitch.
        const bool chained = chainI >= 1 && chainI <= static_cast<int>(CHAIN_PITCH.size());
        Play(SuccessClip, chained ? CHAIN_PITCH[static_cast<size_t>(chainI - 1)] : 1.0f);
        if (ParticleSystem) ParticleSystem->Emit(SUCCESS_PARTICLES);
        return;
    }
    Play(FailClip, 1);
    // The name must match the one registered in Awake, so both come from Actions::Shake.
    ExecuteAction(std::string(Engine::ToString(Actions::Shake)));
}

void BarCheck::TurnPointer() {
    const Core::GameState* game = Core::GameState::Current();
    TurnTo(Pointer, PointerFromAngles, PointerToAngles, game ? game->BarCheckProgres : 0);
}

void BarCheck::Play(const Engine::AudioClipPtr& clip, float pitch) {
    if (!Source || !clip) return;
    Source->SetPitch(pitch);
    Source->SetClip(clip);
    Source->Play();
}

void BarCheck::ResetBar() {
    if (Bar) Bar->transform().SetLocalPosition(Engine::Vector3::Zero());
}

}  // namespace Machines
