/*
 * Pairs a rescuer with a downed teammate across two peers. The trigger callbacks and FixedUpdate
 * keep DownedPlayer on the rescuer's side, ListenInteract turns a press into a call on the downed
 * character's own component, and Revive, on that character's authority, checks the caller afresh
 * before it changes any state. The tags that both sides test are the ones MpState sets as a
 * character falls and rises.
 */
#include "game/online/Multiplayer/MpReviveBehavior.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/Multiplayer/MpExitBehavior.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/online/Multiplayer/SessionRunner.h"

namespace Multiplayer {

MpReviveBehavior::MpReviveBehavior() {
    _rpcRevive = DeclareRpc([this](const Arg&, Engine::PlayerId caller) { Revive(caller); });
}

// Hearts of -2 count as 0 and give 1; Revive calls this only with 0 or less, so a character it
// raises stands up with 1.
int MpReviveBehavior::RevivedHearts(int hearts) { return std::max(hearts, 0) + 1; }

void MpReviveBehavior::OnEnable() { Core::EventEmitter::OnInteract.Add(this, &MpReviveBehavior::ListenInteract); }

void MpReviveBehavior::OnDisable() { Core::EventEmitter::OnInteract.Remove(this, &MpReviveBehavior::ListenInteract); }

void MpReviveBehavior::OnTriggerEnter(Engine::Collider& other) {
    Engine::GameObject& object = other.gameObject();
    if (&object == &gameObject() || !object.CompareTag(DOWNED_TAG)) return;
    HasDownedPlayer = true;
    DownedPlayer = &object;
    if (Traits::IStateBehavior* state = StateBehavior.Get()) state->SetCanInteract(true);
}

void MpReviveBehavior::OnTriggerExit(Engine::Collider& other) {
    if (other.gameObject().CompareTag(DOWNED_TAG)) LeaveReach();
}

void MpReviveBehavior::LeaveReach() {
    HasDownedPlayer = false;
    DownedPlayer.Reset();
    if (Traits::IStateBehavior* state = StateBehavior.Get()) state->SetCanInteract(false);
}

void MpReviveBehavior::FixedUpdate() {
    if (_cooldown > 0) _cooldown -= Engine::Time::fixedDeltaTime();
    // A teammate who stood up (revived, by anyone) is no longer one to revive.
    if (HasDownedPlayer) {
        Engine::GameObject* downed = DownedPlayer.Get();
        if (!downed || downed->IsDestroying() || !downed->CompareTag(DOWNED_TAG)) LeaveReach();
    }
}

void MpReviveBehavior::ListenInteract() {
    // Copies of other players' characters on this peer hear OnInteract as well; only the one
    // played here may answer the press.
    if (!HasStateAuthority() || !HasDownedPlayer) return;
    Engine::GameObject* downed = DownedPlayer.Get();
    if (!downed || downed->IsDestroying() || !downed->CompareTag(DOWNED_TAG)) return;
    if (auto* revive = downed->GetComponent<MpReviveBehavior>()) revive->RpcRevive();
    // The timeout holds back the counter alone, not the request: presses at 0, 1 and 4 seconds
    // with a teammate still in reach send three requests and count two revives.
    if (_cooldown <= 0) {
        Core::CountersController::Inc(Types::Counter::Revive);
        _cooldown = REVIVE_TIMEOUT;
    }
}

bool MpReviveBehavior::RpcRevive() { return Rpc(_rpcRevive); }

bool MpReviveBehavior::FromStandingTeammateInRange(Engine::PlayerId caller) const {
    const SessionRunner* runner = SessionOf(*this);
    // A caller equal to this character's authority is its own player, who may not raise
    // themselves.
    if (!runner || caller == StateAuthority()) return false;
    for (NetworkedObject* object : runner->Objects()) {
        if (!object || !object->Object() || object->Object()->StateAuthority() != caller) continue;
        Engine::GameObject& rescuer = object->gameObject();
        // The caller may hold other networked objects too, so one without MpReviveBehavior is
        // passed over and the search goes on.
        if (!rescuer.GetComponent<MpReviveBehavior>() || !rescuer.CompareTag(STANDING_TAG)) continue;
        const float distance =
            Engine::Vector3::Distance(rescuer.transform().position(), gameObject().transform().position());
        if (distance <= ReviveRange) return true;
    }
    return false;
}

void MpReviveBehavior::Revive(Engine::PlayerId caller) {
    Traits::IStateBehavior* state = StateBehavior.Get();
    Core::GameState* game = Core::GameState::Current();
    if (!state || !game) return;
    if (!FromStandingTeammateInRange(caller)) {
        Engine::Log::Info("MpReviveBehavior: a revive from player " + std::to_string(caller) +
                          ", who is no standing teammate in range, was refused");
        return;
    }
    if (game->Character == Types::CharacterName::Roro) {
        game->RoroTime += Attributes::CharactersAttributes::RORO_TIME_SMALL;
        state->SetIsDowned(false);
        return;
    }
    const int hearts = state->GetHearts();
    if (hearts > 0) return;
    // Hearts go first, because SetIsDowned can raise the downed update at once and its listeners
    // should find the new hearts.
    state->SetHearts(RevivedHearts(hearts));
    state->SetIsDowned(false);
    Core::EventEmitter::EmitHeartsUpdate();
}

}  // namespace Multiplayer
