/*
 * Binds the stand's interaction to a handler that logs the analytics event first and then emits
 * the state change.
 */
#include "game/world/Vexlos/VevezCup.h"

#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/IAnalytics.h"

namespace Vexlos {

void VevezCup::OnEnable() {
    InteractBehavior::OnEnable();
    OnInteract = [] {
        Core::IAnalytics::Current().LogEvent("vevez_cup_info_opened");
        Core::EventEmitter::EmitStateChange(Types::State::VevezCupInfo);
    };
}

}  // namespace Vexlos
