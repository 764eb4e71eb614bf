#include "game/world/Vexlos/VevezCup.h"

#include "game/core/Core/EventEmitter.h"
#include "game/online/External/LogsController.h"

namespace Vexlos {

void VevezCup::OnEnable() {
    InteractBehavior::OnEnable();
    OnInteract = [] {
        if (auto* logs = External::LogsController::Current()) logs->LogEvent("vevez_cup_info_opened");
        Core::EventEmitter::EmitStateChange(Types::State::VevezCupInfo);
    };
}

}  // namespace Vexlos
