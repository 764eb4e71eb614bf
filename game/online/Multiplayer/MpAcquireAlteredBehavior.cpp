#include "game/online/Multiplayer/MpAcquireAlteredBehavior.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/Registries/AlteredRegistry.h"
#include "game/core/Registries/LiveCharactersRegistry.h"
#include "game/online/Multiplayer/MpReleaseBehavior.h"
#include "game/online/Multiplayer/MpState.h"
#include "game/online/Multiplayer/NetworkedObject.h"

namespace Multiplayer {

namespace {

using Registries::AlteredRegistry;
using Registries::LiveCharactersRegistry;

bool Standing(const Engine::GameObject& character) { return !character.CompareTag("PlayerDowned"); }

// Whether a peer still holds the character (not released, its holder not gone).
bool Held(const Engine::GameObject& altered) {
    const auto* networked = altered.GetComponent<NetworkedObject>();
    const Engine::NetworkObject* object = networked ? networked->Object() : nullptr;
    return object && object->StateAuthority() != Engine::NO_PLAYER && !object->AuthorityLeft();
}

float Distance(const Engine::GameObject& a, const Engine::GameObject& b) {
    return Engine::Vector3::Distance(a.transform().position(), b.transform().position());
}

}  // namespace

MpAcquireAlteredBehavior::MpAcquireAlteredBehavior() { _isStanding = DeclareProperty("IsStanding", true); }

void MpAcquireAlteredBehavior::Despawned() {
    _spawned = false;
    _pending.clear();
}

MpAcquireAlteredBehavior::Pending* MpAcquireAlteredBehavior::FindPending(const Engine::GameObject& altered) {
    for (Pending& pending : _pending) {
        if (pending.altered.Get() == &altered) return &pending;
    }
    return nullptr;
}

// Whether this player, nearest to `altered` at `ownDistance`, should take it from its holder.
bool MpAcquireAlteredBehavior::WantsToTake(Engine::GameObject& altered, float ownDistance) const {
    if (!Held(altered)) return true;
    const Engine::PlayerId holder = altered.GetComponent<NetworkedObject>()->Object()->StateAuthority();
    LiveCharactersRegistry* characters = LiveCharactersRegistry::Current().Get();
    if (!characters) return true;
    for (const auto& character : characters->MainList) {
        if (!character.IsAlive() || !Standing(*character)) continue;
        const auto* held = character->GetComponent<NetworkedObject>();
        const Engine::NetworkObject* heldObject = held ? held->Object() : nullptr;
        if (!heldObject || !(heldObject->Flags() & Engine::Wire::PLAYER_CHARACTER)) continue;
        if (heldObject->StateAuthority() != holder || heldObject->AuthorityLeft()) continue;
        // The holder's own player still stands: only a clear lead moves the character.
        if (ownDistance + HAND_OVER_MARGIN >= Distance(*character, altered)) return false;
    }
    return true;
}

void MpAcquireAlteredBehavior::FixedUpdateNetwork(float deltaTime) {
    std::erase_if(_pending, [](const Pending& pending) { return !pending.altered.IsAlive(); });
    for (Pending& pending : _pending) pending.wait -= deltaTime;
    if (!_spawned || !HasStateAuthority()) return;
    if (const auto* state = GetComponent<MpState>()) Set(_isStanding, !state->IsDowned());

    AlteredRegistry* altereds = AlteredRegistry::Current().Get();
    LiveCharactersRegistry* characters = LiveCharactersRegistry::Current().Get();
    if (!altereds || !characters) return;
    Engine::GameObject& self = gameObject();

    for (const auto& alteredRef : altereds->MainList) {
        if (!alteredRef.IsAlive()) continue;
        Engine::GameObject& altered = *alteredRef;
        const Engine::GameObject* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (const auto& character : characters->MainList) {
            if (!character.IsAlive() || !Standing(*character)) continue;
            const float distance = Distance(*character, altered);
            if (distance < best) {
                best = distance;
                nearest = character.Get();
            }
        }
        Pending* pending = FindPending(altered);
        auto* release = altered.GetComponent<MpReleaseBehavior>();
        if (nearest != &self || !release || release->HasStateAuthority() || !WantsToTake(altered, best)) {
            if (pending) pending->altered.Reset();
            continue;
        }
        // Let go (released, or its holder left): asked for at once. The request that went with the
        // release call reached the server before the holder's release did and was turned down, and
        // waiting out the pause would leave the character standing unheld for anyone to take.
        if (!Held(altered)) {
            release->RequestStateAuthority();
            continue;
        }
        if (pending && pending->wait > 0) continue;
        release->RpcRequestRelease();
        release->RequestStateAuthority();
        if (pending) {
            pending->wait = REQUEST_RETRY;
        } else {
            _pending.push_back({Engine::Ref<Engine::GameObject>(&altered), REQUEST_RETRY});
        }
    }
}

}  // namespace Multiplayer
