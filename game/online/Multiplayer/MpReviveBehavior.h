// A player character's revive of a downed teammate, on every peer; the peer of the character's
// player acts.
//
// Reach: a teammate's character tagged "PlayerDowned" entering this character's trigger range
// (never this character itself) becomes the downed player in reach, and the player is offered
// Interact; it leaves reach when it leaves the range or when it stands up again, so a revived
// teammate (Roro above all, who gains time on every revive) is not revived again by further presses.
// Interact then sends RpcRevive to the downed player's peer; the revive counter rises at most once
// every REVIVE_TIMEOUT seconds.
//
// Revive, on the downed player's peer, honoured only from a standing teammate (a player character
// of the session tagged "Player", of another player) within ReviveRange: Roro gains
// RORO_TIME_SMALL seconds and stands; another character standing up with hearts counted from zero
// (a last hit that went below zero counts as zero) plus one; a character with hearts left is not
// revived.
#pragma once

#include "engine/core/Object.h"
#include "game/online/Multiplayer/NetworkBehaviour.h"

namespace Traits {
class IStateBehavior;
}

namespace Multiplayer {

class MpReviveBehavior : public NetworkBehaviour {
public:
    static constexpr float REVIVE_TIMEOUT = 3;  // seconds between two counted revives
    static constexpr const char* DOWNED_TAG = "PlayerDowned";
    static constexpr const char* STANDING_TAG = "Player";

    MpReviveBehavior();

    // Authored.
    Engine::Ref<Traits::IStateBehavior> StateBehavior;
    // How far from the downed character a rescuer may stand, with some slack over the trigger range
    // for the rescuer's movement while the call travels.
    float ReviveRange = 3.0f;  // metres

    bool HasDownedPlayer = false;
    Engine::Ref<Engine::GameObject> DownedPlayer;

    // The Interact press: the revive request to the teammate in reach.
    void ListenInteract();
    // Sends the revive to this character's peer (runs at once there).
    bool RpcRevive();
    float Cooldown() const { return _cooldown; }

    // The hearts a revive leaves: those held counted from zero, plus one.
    static int RevivedHearts(int hearts);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    void Revive(Engine::PlayerId caller);
    bool FromStandingTeammateInRange(Engine::PlayerId caller) const;
    void LeaveReach();

    RpcIndex _rpcRevive = 0;
    float _cooldown = 0;
};

}  // namespace Multiplayer
