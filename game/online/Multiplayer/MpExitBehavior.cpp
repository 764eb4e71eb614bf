/*
 * Records requests to leave as flags and carries them out in Update. An exit first shuts the
 * runner down and destroys the listed objects, then emits Loading and the session exit; for
 * Shutdown, Update does only the first part. Separate once-only flags guard the runner, the list
 * and the events, because the runner's shutdown can destroy this behaviour and so enter HandleExit
 * from OnDestroy.
 */
#include "game/online/Multiplayer/MpExitBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/online/Multiplayer/SessionRunner.h"

namespace Multiplayer {

SessionRunner* SessionOf(const NetworkBehaviour& behaviour) {
    const NetworkedObject* networked = behaviour.Networked();
    if (!networked || !networked->HasSpawned()) return nullptr;
    for (SessionRunner* runner : Engine::World::Current().FindObjectsOfType<SessionRunner>(true)) {
        // The pointer is compared as well as the id, since another runner in the process may hold
        // a different object under the same id.
        if (runner->Find(networked->Id()) == networked) return runner;
    }
    return nullptr;
}

std::vector<Traits::IStateBehavior*> SessionCharacters(const SessionRunner& runner) {
    std::vector<Traits::IStateBehavior*> characters;
    for (NetworkedObject* object : runner.Objects()) {
        if (!object) continue;
        // Objects without a character state, such as other networked things, are passed over and
        // do not count as standing players.
        if (auto* state = object->gameObject().GetComponent<Traits::IStateBehavior>()) characters.push_back(state);
    }
    return characters;
}

void MpExitBehavior::OnEnable() { Core::EventEmitter::OnDebugMpExit.Add(this, &MpExitBehavior::Exit); }

void MpExitBehavior::OnDisable() { Core::EventEmitter::OnDebugMpExit.Remove(this, &MpExitBehavior::Exit); }

bool MpExitBehavior::AllPlayersDowned() const {
    const SessionRunner* runner = SessionOf(*this);
    if (!runner) return false;
    const std::vector<Traits::IStateBehavior*> characters = SessionCharacters(*runner);
    if (characters.empty()) return false;
    for (Traits::IStateBehavior* character : characters) {
        if (!character->GetIsDowned()) return false;
    }
    return true;
}

void MpExitBehavior::FixedUpdateNetwork(float deltaTime) {
    (void)deltaTime;
    _hadAuthority = HasStateAuthority();
    // IsLeaving is tested before the scan, so an exit already under way for another reason does
    // not have that reason overwritten with Fail.
    if (!_hadAuthority || IsLeaving() || !AllPlayersDowned()) return;
    if (Core::GameState* game = Core::GameState::Current()) game->MpExitReason = Types::MpExitReason::Fail;
    Exit();
}

void MpExitBehavior::Exit() {
    // The debug event reaches every enabled instance; the authority test lets only those held by
    // this peer respond.
    if (!HasStateAuthority() || _handled) return;
    _exitRequested = true;
}

void MpExitBehavior::Shutdown() { _shutdownRequested = true; }

void MpExitBehavior::Update() {
    // Both steps run in the same frame, in this order, so the session is closed before its exit is
    // announced.
    if ((_exitRequested || _shutdownRequested) && !_shutDown) ShutdownNow();
    if (_exitRequested) HandleExit();
}

void MpExitBehavior::Despawned() { _hadAuthority = HasStateAuthority(); }

void MpExitBehavior::ShutdownNow() {
    if (_shutDown) return;
    // Set before the shutdown call, so that a nested call returns at once.
    _shutDown = true;
    // The runner is found while the object is still bound: its shutdown unbinds it.
    if (SessionRunner* runner = SessionOf(*this)) runner->Shutdown();
    DestroyListed();
}

void MpExitBehavior::HandleExit() {
    if (_handled) return;
    _handled = true;
    Core::EventEmitter::EmitStateChange(Types::State::Loading);
    // Does nothing after ShutdownNow has destroyed the list; it matters when OnDestroy leads here
    // directly.
    DestroyListed();
    Core::EventEmitter::EmitSessionExit();
}

void MpExitBehavior::DestroyListed() {
    if (_destroyed) return;
    _destroyed = true;
    for (const Engine::Ref<Engine::GameObject>& object : ObjectsToDestroy) {
        // Entries that are empty or already being destroyed are skipped.
        if (Engine::GameObject* live = object.Get(); live && !live->IsDestroying()) Engine::Destroy(live);
    }
}

void MpExitBehavior::OnDestroy() {
    // Gone with the runner while this peer held the character: the player still leaves.
    if (_hadAuthority || HasStateAuthority()) HandleExit();
}

}  // namespace Multiplayer
