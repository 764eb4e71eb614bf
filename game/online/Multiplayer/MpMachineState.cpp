#include "game/online/Multiplayer/MpMachineState.h"

#include "game/online/Multiplayer/MpStateCalls.h"

namespace Multiplayer {

MpMachineState::MpMachineState() {
    _progress = DeclareProperty("Progress", 0.0f);
    _isOccupied = DeclareProperty("IsOccupied", false);
    _isFinished = DeclareProperty("IsFinished", false);
    _occupiedDelay = DeclareProperty("OccupiedDelay", 0.0f);
    _rpcSetProgress = DeclareRpc(Writes<float>([this](float v) { Set(_progress, v); }));
    _rpcSetIsOccupied = DeclareRpc(Writes<bool>([this](bool v) { Set(_isOccupied, v); }));
    _rpcSetIsFinished = DeclareRpc(Writes<bool>([this](bool v) { Set(_isFinished, v); }));
    _rpcSetOccupiedDelay = DeclareRpc(Writes<float>([this](float v) { Set(_occupiedDelay, v); }));
}

}  // namespace Multiplayer
