#include "game/online/Multiplayer/MpReleaseBehavior.h"

#include "engine/core/GameObject.h"
#include "game/core/Registries/LiveCharactersRegistry.h"
#include "game/online/Multiplayer/MpState.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/online/Multiplayer/SessionRunner.h"

namespace Multiplayer {

MpReleaseBehavior::MpReleaseBehavior() {
    _rpcRequestRelease = DeclareRpc([this](const Arg&, Engine::PlayerId caller) { Release(caller); });
}

bool MpReleaseBehavior::HasStandingCharacter(Engine::PlayerId player) {
    if (player == Engine::NO_PLAYER) return false;
    Registries::LiveCharactersRegistry* registry = Registries::LiveCharactersRegistry::Current().Get();
    if (!registry) return false;
    for (const auto& character : registry->MainList) {
        if (!character.IsAlive()) continue;
        const auto* networked = character->GetComponent<NetworkedObject>();
        const Engine::NetworkObject* object = networked ? networked->Object() : nullptr;
        if (!object || !(object->Flags() & Engine::Wire::PLAYER_CHARACTER)) continue;
        if (object->StateAuthority() != player || object->AuthorityLeft()) continue;
        const auto* state = character->GetComponent<MpState>();
        if (state && !state->IsDowned()) return true;
    }
    return false;
}

void MpReleaseBehavior::Release(Engine::PlayerId caller) {
    if (!HasStateAuthority() || !HasStandingCharacter(caller)) return;
    // A peer's own call reaches it when the character came to it before the call did (its request,
    // or a take-over of a leaver's objects, went through first): it already has what it asked for.
    SessionRunner* runner = Runner();
    if (runner && caller == runner->Runner().LocalPlayer()) return;
    ReleaseStateAuthority();
}

}  // namespace Multiplayer
