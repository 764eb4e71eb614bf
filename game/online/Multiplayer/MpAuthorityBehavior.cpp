/*
 * Listens for departures while enabled and, at each one, scans the runner's objects for those
 * still naming the leaver as their authority.
 */
#include "game/online/Multiplayer/MpAuthorityBehavior.h"

#include "game/online/Multiplayer/MpStateCalls.h"

namespace Multiplayer {

void MpAuthorityBehavior::OnEnable() {
    if (SessionRunner* runner = RunnerOf(*this)) {
        _left = runner->OnPlayerLeft.Subscribe([this](Engine::PlayerId player) { PlayerLeft(player); });
    }
}

void MpAuthorityBehavior::OnDisable() { _left.Reset(); }

void MpAuthorityBehavior::PlayerLeft(Engine::PlayerId player) {
    SessionRunner* runner = RunnerOf(*this);
    // The runner is looked up afresh for each event, so a departure reported once it has stopped
    // requests nothing.
    if (!runner || !runner->IsRunning()) return;
    for (Engine::NetworkObject* object : runner->Runner().Objects()) {
        if (object->StateAuthority() != player) continue;
        if (object->Flags() & Engine::Wire::DESPAWN_WHEN_AUTHORITY_LEAVES) continue;
        object->RequestStateAuthority();
    }
}

}  // namespace Multiplayer
