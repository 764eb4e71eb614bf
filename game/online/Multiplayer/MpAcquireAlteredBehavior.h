// On every player character: hands each altered character to the peer whose standing (not downed)
// player is nearest to it, ties going to the player registered first. Each networked tick, on the peer
// that runs this character, every altered character whose nearest standing player is this one, and
// which another peer holds, is asked for: the holder is asked to release it (RpcRequestRelease) and its
// authority requested, in the same tick.
//
// Two players at like distances must not trade a character every tick, so a character held by a peer
// whose own player stands is taken only when this player is nearer than the holder's by
// HAND_OVER_MARGIN; one released, downed-held or left behind is taken by the nearest at once. A request
// that has not moved the authority yet is repeated only every REQUEST_RETRY seconds while the holder
// keeps the character; once the holder lets it go, its authority is asked for at once.
//
// It also shares whether its player stands (IsStanding, the character's MpState not downed), which the
// session server reads to refuse the release of an altered character by a peer without a standing
// player: the character object names that property as its standing one.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/online/Multiplayer/NetworkBehaviour.h"

namespace Engine {
class GameObject;
}

namespace Multiplayer {

class MpAcquireAlteredBehavior : public NetworkBehaviour {
public:
    static constexpr float HAND_OVER_MARGIN = 1.0f;  // metres
    static constexpr float REQUEST_RETRY = 0.5f;     // seconds

    MpAcquireAlteredBehavior();
    bool IsStanding() const { return GetBool(_isStanding); }

protected:
    void Spawned() override { _spawned = true; }
    void Despawned() override;
    void FixedUpdateNetwork(float deltaTime) override;

private:
    struct Pending {
        Engine::Ref<Engine::GameObject> altered;
        float wait = 0;  // until the request may be sent again
    };

    bool WantsToTake(Engine::GameObject& altered, float ownDistance) const;
    Pending* FindPending(const Engine::GameObject& altered);

    Property _isStanding;
    bool _spawned = false;
    std::vector<Pending> _pending;
};

}  // namespace Multiplayer
