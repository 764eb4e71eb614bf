/*
 * Plays the unlock sequence that FloorLock and BpStand share, and queues simultaneous requests.
 * Each running or waiting routine holds an UnlockTurn, whose address sits in one process-wide
 * queue; the front entry is the one allowed to play. CameraSwap keeps both cameras between Begin
 * and End, so the same objects are switched back.
 */
#include "game/world/Lobby/internal/UnlockSequence.h"

#include <algorithm>
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/core/UI/UIController.h"

namespace Lobby {
namespace {

constexpr int LAST_FRAME = 7;
constexpr float FRAME_TIME = 0.1f;

std::deque<const UnlockTurn*>& Turns() {
    static std::deque<const UnlockTurn*> turns;
    return turns;
}

}  // namespace

UnlockTurn::UnlockTurn() { Turns().push_back(this); }

UnlockTurn::~UnlockTurn() {
    std::deque<const UnlockTurn*>& turns = Turns();
    // Removes the turn wherever it stands, since a waiting routine may be destroyed before it
    // reaches the front.
    turns.erase(std::remove(turns.begin(), turns.end(), this), turns.end());
}

bool UnlockTurn::IsMine() const { return !Turns().empty() && Turns().front() == this; }

bool UnlockTurn::AnyWaiting() { return !Turns().empty(); }

void CameraSwap::Begin(const Engine::Ref<Engine::GameObject>& camera) {
    // Kept, not looked up again at the end: switching it off takes it out of the registry.
    _character = Registries::CameraRegistry::First();
    // A missing character camera is tolerated: the reference stays empty and End skips it through
    // SetShown.
    if (_character) {
        _character->SetActive(false);
    } else {
        Engine::Log::Warning(
            "lobby: no camera in the camera registry to hand over from; the unlock camera shows alone");
    }
    _camera = camera;
    SetShown(_camera, true);
}

void CameraSwap::End() {
    SetShown(_camera, false);
    SetShown(_character, true);
    _character.Reset();
    _camera.Reset();
}

Engine::Routine PlayUnlockSequence(UnlockLook look, std::function<void()> afterEffect,
                                   std::function<void()> beforePop) {
    // Joins the queue before the first wait, so order follows the start of the routines; its
    // destructor lets the next sequence in.
    UnlockTurn turn;
    if (!turn.IsMine()) co_await Engine::WaitUntil([&turn] { return turn.IsMine(); });

    CameraSwap cameras;
    cameras.Begin(look.camera);
    if (UI::UIController* screens = UI::UIController::Current()) screens->Push(Types::UIName::LobbyUnlock);
    co_await Engine::WaitForSeconds{UNLOCK_PAUSE};
    SetShown(look.lockEffect, false);
    SetShown(look.unlockEffect, true);
    Core::EventEmitter::EmitSound(Types::SClip::Flute);
    // Eight frames of 0.1 s take 0.8 s, which with the two pauses makes about 1.4 s.
    for (int frame = 0; frame <= LAST_FRAME; ++frame) {
        if (look.renderer) look.renderer->material()->SetInt("_Frame", frame);
        co_await Engine::WaitForSeconds{FRAME_TIME};
    }
    // Runs while the close-up camera is still on, so a floor lock's sign and barrier vanish in
    // view.
    if (afterEffect) afterEffect();
    co_await Engine::WaitForSeconds{UNLOCK_PAUSE};
    // The character's camera returns before beforePop, so what that callback hides goes after the
    // close-up has ended.
    cameras.End();
    if (beforePop) beforePop();
    if (UI::UIController* screens = UI::UIController::Current()) screens->Pop();
}

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace Lobby
