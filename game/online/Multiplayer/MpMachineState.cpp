/*
 * Registers a machine's four shared values and a remote write for each. A value set through the
 * adapter reaches Forward, which either writes the property here or sends the matching call.
 */
#include "game/online/Multiplayer/MpMachineState.h"

#include "engine/core/Trace.h"
#include "engine/net/NetworkRunner.h"
#include "game/online/Multiplayer/MpStateCalls.h"

namespace Multiplayer {

MpMachineState::MpMachineState() {
    _progress = DeclareProperty("Progress", 0.0f);
    _isOccupied = DeclareProperty("IsOccupied", false);
    _isFinished = DeclareProperty("IsFinished", false, [this] { RenderIsFinished(); });
    _occupiedDelay = DeclareProperty("OccupiedDelay", 0.0f);
    // Each handler makes the same Set as Forward's local branch, so both routes end in the same
    // property.
    _rpcSetProgress = DeclareRpc(Writes<float>([this](float v) { Set(_progress, v); }));
    _rpcSetIsOccupied = DeclareRpc(Writes<bool>([this](bool v) { Set(_isOccupied, v); }));
    _rpcSetIsFinished = DeclareRpc(Writes<bool>([this](bool v) { Set(_isFinished, v); }));
    _rpcSetOccupiedDelay = DeclareRpc(Writes<float>([this](float v) { Set(_occupiedDelay, v); }));
}

void MpMachineState::RenderIsFinished() {
    // Traced on every peer, so a run shows a machine worked by one player finished for all.
    if (IsFinished() && Engine::Trace::Enabled(Engine::NetworkRunner::TRACE)) {
        Engine::Trace::Emit(Engine::NetworkRunner::TRACE, "machine_finished",
                            {Engine::Field("id", Id()), Engine::Field("authority", StateAuthority())});
    }
}

}  // namespace Multiplayer
