/*
 * Passes Event to the once-only analytics log when a Player collider enters; an empty name logs
 * nothing.
 */
#include "game/world/Vexlos/LogTrigger.h"

#include "engine/physics/Collider.h"
#include "game/core/Core/IAnalytics.h"

namespace Vexlos {

void LogTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Player") || Event.empty()) return;
    Core::IAnalytics::Current().LogEventOnce(Event);
}

}  // namespace Vexlos
