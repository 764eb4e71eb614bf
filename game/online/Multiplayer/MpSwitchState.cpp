#include "game/online/Multiplayer/MpSwitchState.h"

#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/Multiplayer/MpStateCalls.h"

namespace Multiplayer {

MpSwitchState::MpSwitchState() {
    _lightsOffTime = DeclareProperty("LightsOffTime", 0.0f, [this] { RenderLightsOff(); });
    _rpcSetLightsOffTime = DeclareRpc(Writes<float>([this](float v) { Set(_lightsOffTime, v); }));
}

void MpSwitchState::ChangeLightsOffTime(float value) {
    Forwarded(
        *this, [&] { Set(_lightsOffTime, value); }, [&] { Rpc(_rpcSetLightsOffTime, value); });
}

void MpSwitchState::RenderLightsOff() {
    const float previous = _prevLightsOffTime;
    const float value = GetFloat(_lightsOffTime);
    Core::GameState* game = Core::GameState::Current();
    if (previous <= 0 && value > 0) {
        if (game) game->IsLightOn = false;
        Core::EventEmitter::EmitLightToggle();
        Core::EventEmitter::EmitSound(Types::SClip::LightsOff);
    } else if (previous > 0 && value <= 0) {
        if (game) game->IsLightOn = true;
        Core::EventEmitter::EmitLightToggle();
    }
    _prevLightsOffTime = value;
}

}  // namespace Multiplayer
