// The networked state of a light switch and its adapter, which the switch holds as its ISwitchState:
// the seconds of darkness left, set when the switch is used and counted down by its authority. Every
// peer turns its own lights off when the shared time rises above zero from zero or below (OnLightToggle
// and the lights-off sound) and back on when it falls to zero or below; a countdown that stays above
// zero raises nothing. Writes from a peer without authority go to it as RpcSetLightsOffTime.
#pragma once

#include "game/online/Multiplayer/NetworkBehaviour.h"
#include "game/world/Interactable/ISwitchState.h"

namespace Multiplayer {

class MpSwitchState : public NetworkBehaviour {
public:
    MpSwitchState();

    float GetLightsOffTime() const { return HasSpawned() ? GetFloat(_lightsOffTime) : 0.0f; }
    void ChangeLightsOffTime(float value);

private:
    void RenderLightsOff();
    void TraceLights(bool on) const;

    // The last value the change callback saw.
    float _prevLightsOffTime = 0;
    Property _lightsOffTime;
    RpcIndex _rpcSetLightsOffTime;
};

class MpSwitchStateBehavior : public Interactable::ISwitchState {
public:
    // Authored: the switch's networked state.
    MpSwitchState* State = nullptr;

    float GetLightsOffTime() override { return State ? State->GetLightsOffTime() : 0.0f; }
    void SetLightsOffTime(float value) override {
        if (State) State->ChangeLightsOffTime(value);
    }
};

}  // namespace Multiplayer
