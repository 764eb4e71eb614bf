#include "game/core/Triggers/MpTrigger.h"

#include "engine/physics/Collider.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/IAnalytics.h"

namespace Triggers {

void MpTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    // Logged first: the state change may replace the scene and its funnel.
    Core::IAnalytics::Current().LogEvent("mp_enter");
    Core::EventEmitter::EmitStateChange(Types::State::MultiplayerInit);
}

}  // namespace Triggers
