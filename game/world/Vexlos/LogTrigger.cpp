#include "game/world/Vexlos/LogTrigger.h"

#include "engine/physics/Collider.h"
#include "game/online/External/LogsController.h"

namespace Vexlos {

void LogTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Player") || Event.empty()) return;
    if (auto* logs = External::LogsController::Current()) logs->LogEventOnce(Event);
}

}  // namespace Vexlos
