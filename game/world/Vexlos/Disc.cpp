/*
 * Interact runs Take, which rolls an amount, adds it to the mind, reports the pickup and removes
 * the disc.
 */
#include "game/world/Vexlos/Disc.h"

#include "engine/core/GameObject.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/world/Interactable/WorldTrace.h"

namespace Vexlos {

void Disc::OnEnable() {
    InteractBehavior::OnEnable();
    OnInteract = [this] { Take(); };
}

void Disc::Take() {
    if (_taken || !IsPlayerInReach()) return;
    _taken = true;
    // The range's upper end is excluded: 10 and 25 give 10 plus 0 to 14, so 10 to 24.
    const int value = MinValue + _random.Range(0, MaxValue - MinValue);
    if (Core::GameState* game = Core::GameState::Current()) game->SetMind(game->Mind() + value);
    Interactable::Trace(
        "pickup", {Engine::Field("kind", "Mind"), Engine::Field("amount", value), Engine::Field("object", name())});
    Core::EventEmitter::EmitPickup(Types::Pickup::Mind, value);
    // Hides the button now; the call in OnDisable then finds the player already out of reach and
    // sends nothing more.
    LeaveReach();
    Engine::Destroy(&gameObject());
}

}  // namespace Vexlos
