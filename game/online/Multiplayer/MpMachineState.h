// The networked state of a machine and its adapter, which the machine holds as its IMachineState.
// Getters answer the shared value once spawned (0 or false before); setters are forwarded: the
// authority writes at once, another peer sends the remote call, declared in this order:
// RpcSetProgress, RpcSetIsOccupied, RpcSetIsFinished, RpcSetOccupiedDelay. The floor flow reads
// IsFinished directly to count a floor's finished machines.
#pragma once

#include "game/online/Multiplayer/MpStateCalls.h"
#include "game/online/Multiplayer/NetworkBehaviour.h"
#include "game/world/Machines/IMachineState.h"

namespace Multiplayer {

class MpMachineState : public NetworkBehaviour {
public:
    MpMachineState();

    float GetProgress() const { return HasSpawned() ? GetFloat(_progress) : 0.0f; }
    bool GetIsOccupied() const { return HasSpawned() && GetBool(_isOccupied); }
    bool IsFinished() const { return HasSpawned() && GetBool(_isFinished); }
    float GetOccupiedDelay() const { return HasSpawned() ? GetFloat(_occupiedDelay) : 0.0f; }

    void ChangeProgress(float value) { Forward(_progress, _rpcSetProgress, value); }
    void ChangeIsOccupied(bool value) { Forward(_isOccupied, _rpcSetIsOccupied, value); }
    void ChangeIsFinished(bool value) { Forward(_isFinished, _rpcSetIsFinished, value); }
    void ChangeOccupiedDelay(float value) { Forward(_occupiedDelay, _rpcSetOccupiedDelay, value); }

private:
    void RenderIsFinished();

    template <class T>
    void Forward(Property property, RpcIndex rpc, T value) {
        Forwarded(
            *this, [&] { Set(property, value); }, [&] { Rpc(rpc, value); });
    }

    Property _progress;
    Property _isOccupied;
    Property _isFinished;
    Property _occupiedDelay;
    RpcIndex _rpcSetProgress;
    RpcIndex _rpcSetIsOccupied;
    RpcIndex _rpcSetIsFinished;
    RpcIndex _rpcSetOccupiedDelay;
};

class MpMachineStateBehavior : public Machines::IMachineState {
public:
    // Authored: the machine's networked state.
    MpMachineState* State = nullptr;

    float GetProgress() override { return State ? State->GetProgress() : 0.0f; }
    void SetProgress(float value) override {
        if (State) State->ChangeProgress(value);
    }
    bool GetIsOccupied() override { return State && State->GetIsOccupied(); }
    void SetIsOccupied(bool value) override {
        if (State) State->ChangeIsOccupied(value);
    }
    bool GetIsFinished() override { return State && State->IsFinished(); }
    void SetIsFinished(bool value) override {
        if (State) State->ChangeIsFinished(value);
    }
    float GetOccupiedDelay() override { return State ? State->GetOccupiedDelay() : 0.0f; }
    void SetOccupiedDelay(float value) override {
        if (State) State->ChangeOccupiedDelay(value);
    }
};

}  // namespace Multiplayer
