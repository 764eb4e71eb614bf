/*
 * Turns each machine-finish event into a full recount on the peer with state authority.
 * ListenMachineFinish either recounts directly or sends the remote call, whose handler runs the
 * same Recount. The subscription lasts only while the component is enabled.
 */
#include "game/online/Multiplayer/MpMachineListener.h"

#include "game/core/Core/EventEmitter.h"
#include "game/online/Multiplayer/MpExitBehavior.h"
#include "game/online/Multiplayer/MpMachineState.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/online/Multiplayer/SessionRunner.h"
#include "game/world/Level/LevelController.h"

namespace Multiplayer {

MpMachineListener::MpMachineListener() {
    _rpcSetFinishedMachines = DeclareRpc([this](const Arg&, Engine::PlayerId) { Recount(); });
}

void MpMachineListener::OnEnable() {
    Core::EventEmitter::OnMachineFinish.Add(this, &MpMachineListener::ListenMachineFinish);
}

void MpMachineListener::OnDisable() {
    Core::EventEmitter::OnMachineFinish.Remove(this, &MpMachineListener::ListenMachineFinish);
}

void MpMachineListener::ListenMachineFinish() {
    if (HasStateAuthority()) {
        Recount();
    } else {
        RpcSetFinishedMachines();
    }
}

bool MpMachineListener::RpcSetFinishedMachines() { return Rpc(_rpcSetFinishedMachines); }

int MpMachineListener::FinishedMachines() const {
    const SessionRunner* runner = SessionOf(*this);
    if (!runner) return 0;
    int finished = 0;
    // Counting flags instead of adding one makes repeated requests harmless: with 2 of 5 machines
    // flagged, each recount gives 2. Null entries and objects that are not machines are skipped,
    // and unspawned machines answer false.
    for (const NetworkedObject* object : runner->Objects()) {
        const MpMachineState* machine = object ? object->Behaviour<MpMachineState>() : nullptr;
        if (machine && machine->IsFinished()) ++finished;
    }
    return finished;
}

void MpMachineListener::Recount() {
    Level::LevelController* level = LevelController.Get();
    // Without a floor controller neither the count nor the event goes out.
    if (!level) return;
    // The count is handed over before the event, so listeners are not told of a result still to be
    // written.
    level->SetFinishedMachines(FinishedMachines());
    Core::EventEmitter::EmitFinishedMachinesSet();
}

}  // namespace Multiplayer
