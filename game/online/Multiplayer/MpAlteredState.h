// The networked state of an altered character and its adapter, which the character's traits hold as
// their IAlteredState. The peer that holds the character's authority runs it and alone animates it;
// other peers that raise or clear a warning, or make it hide, reach that peer through the remote calls,
// declared in this order: RpcSetHasWarningPosition, RpcSetWarningPosition, RpcSetIsHiding. Until the
// object is spawned the adapter answers Forward, no warning, the zero vector and not hiding.
#pragma once

#include "game/characters/AlteredTraits/IAlteredState.h"
#include "game/online/Multiplayer/NetworkBehaviour.h"

namespace Multiplayer {

class MpAlteredState : public NetworkBehaviour {
public:
    MpAlteredState();

    Types::HumanoidAnimationAction GetHAnimationAction() const;
    bool GetHasWarningPosition() const;
    Engine::Vector3 GetWarningPosition() const;
    bool GetIsHiding() const;

    // Authority only.
    bool SetHAnimationAction(Types::HumanoidAnimationAction value);
    // Written with authority, otherwise sent to it.
    void ChangeHasWarningPosition(bool value);
    void ChangeWarningPosition(Engine::Vector3 value);
    void ChangeIsHiding(bool value);

private:
    Property _hAnimationAction;
    Property _hasWarningPosition;
    Property _warningPosition;
    Property _isHiding;
    RpcIndex _rpcSetHasWarningPosition;
    RpcIndex _rpcSetWarningPosition;
    RpcIndex _rpcSetIsHiding;
};

class MpAlteredStateBehavior : public AlteredTraits::IAlteredState {
public:
    // Authored: the same altered character's networked state.
    MpAlteredState* State = nullptr;

    // Only the peer that holds the character runs it (none before it is spawned).
    bool HasAccess() const override { return State && State->HasStateAuthority(); }
    Types::HumanoidAnimationAction GetAnimationAction() const override;
    void SetAnimationAction(Types::HumanoidAnimationAction value) override;
    bool GetHasWarningPosition() const override;
    void SetHasWarningPosition(bool value) override;
    Engine::Vector3 GetWarningPosition() const override;
    void SetWarningPosition(Engine::Vector3 value) override;
    bool GetIsHiding() const override;
    void SetIsHiding(bool value) override;
};

}  // namespace Multiplayer
