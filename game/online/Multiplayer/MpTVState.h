// The networked state of a room TV and its adapter, which the TV holds as its ITVState: whether it was
// switched on and the seconds of its programme left. Getters answer the shared value once spawned
// (false or 0 before); setters are forwarded: the authority writes, another peer sends the remote call,
// declared in this order: RpcSetHasBeenEnabled, RpcSetEnableTime.
#pragma once

#include "game/online/Multiplayer/NetworkBehaviour.h"
#include "game/world/Interactable/ITVState.h"

namespace Multiplayer {

class MpTVState : public NetworkBehaviour {
public:
    MpTVState();

    bool GetHasBeenEnabled() const { return HasSpawned() && GetBool(_hasBeenEnabled); }
    float GetEnableTime() const { return HasSpawned() ? GetFloat(_enableTime) : 0.0f; }
    void ChangeHasBeenEnabled(bool value);
    void ChangeEnableTime(float value);

private:
    Property _hasBeenEnabled;
    Property _enableTime;
    RpcIndex _rpcSetHasBeenEnabled;
    RpcIndex _rpcSetEnableTime;
};

class MpTVStateBehavior : public Interactable::ITVState {
public:
    // Authored: the TV's networked state.
    MpTVState* State = nullptr;

    bool GetHasBeenEnabled() override { return State && State->GetHasBeenEnabled(); }
    void SetHasBeenEnabled(bool value) override {
        if (State) State->ChangeHasBeenEnabled(value);
    }
    float GetEnableTime() override { return State ? State->GetEnableTime() : 0.0f; }
    void SetEnableTime(float value) override {
        if (State) State->ChangeEnableTime(value);
    }
};

}  // namespace Multiplayer
