/*
 * Binds the stand's interaction to a Vending state change once the base is enabled.
 */
#include "game/world/Vexlos/Vending.h"

#include "game/core/Core/EventEmitter.h"

namespace Vexlos {

void Vending::OnEnable() {
    InteractBehavior::OnEnable();
    OnInteract = [] { Core::EventEmitter::EmitStateChange(Types::State::Vending); };
}

}  // namespace Vexlos
