#include "game/online/Multiplayer/MpAgent.h"

#include "engine/navigation/NavMeshAgent.h"

namespace Multiplayer {

void MpAgent::Apply() {
    if (Agent) Agent->SetEnabled(HasStateAuthority());
}

}  // namespace Multiplayer
