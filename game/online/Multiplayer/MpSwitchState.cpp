/*
 * Turns changes of one networked float into events on each peer's own light flag. Writes go to Set
 * on the authority and through the remote call elsewhere; neither path touches the lights. The
 * property's change callback does that, by comparing the new value with the last one it saw.
 */
#include "game/online/Multiplayer/MpSwitchState.h"

#include "engine/core/Trace.h"
#include "engine/net/NetworkRunner.h"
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

// Every peer's own lights follow the shared switch: each says so, whichever peer used it.
void MpSwitchState::TraceLights(bool on) const {
    if (!Engine::Trace::Enabled(Engine::NetworkRunner::TRACE)) return;
    Engine::Trace::Emit(
        Engine::NetworkRunner::TRACE, "lights",
        {Engine::Field("id", Id()), Engine::Field("on", on), Engine::Field("authority", HasStateAuthority())});
}

// Only crossings of zero count: going from 0 to 30 turns the lights off, 30 to 29 does nothing,
// and 29 to 0 turns them on.
void MpSwitchState::RenderLightsOff() {
    const float previous = _prevLightsOffTime;
    const float value = GetFloat(_lightsOffTime);
    Core::GameState* game = Core::GameState::Current();
    if (previous <= 0 && value > 0) {
        // The flag changes before the toggle event goes out, so a listener that reads it finds the
        // new state. Without a GameState the events are still raised.
        if (game) game->IsLightOn = false;
        TraceLights(false);
        Core::EventEmitter::EmitLightToggle();
        Core::EventEmitter::EmitSound(Types::SClip::LightsOff);
    } else if (previous > 0 && value <= 0) {
        if (game) game->IsLightOn = true;
        TraceLights(true);
        Core::EventEmitter::EmitLightToggle();
    }
    _prevLightsOffTime = value;
}

}  // namespace Multiplayer
