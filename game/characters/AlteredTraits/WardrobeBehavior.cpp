#include "game/characters/AlteredTraits/WardrobeBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/characters/AlteredTraits/IAlteredState.h"
#include "game/characters/AlteredTraits/SearchBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace AlteredTraits {

void WardrobeBehavior::Awake() {
    AddTimerAction(
        DELAY, nullptr, [this] { IsDelayed = false; }, Delay, false, [this] { IsDelayed = true; });
}

void WardrobeBehavior::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Wardrobe")) return;
    const Core::GameState* state = Core::GameState::Current();
    if (!state || state->RoomIndex < 2 || IsDelayed) return;
    if (SearchBehavior && SearchBehavior->SeePlayer) return;
    // Only the copy that runs the character draws: each copy's own draw would let the games disagree
    // on whether it went in. The others follow it about through its networked movement.
    if (!IAlteredState::RunsHere(gameObject())) return;
    if (Chance < _random.Value()) return;
    ExecuteAction(DELAY);
    Core::EventEmitter::EmiWardrobeAlteredEnter(&gameObject(), &other.gameObject());
}

}  // namespace AlteredTraits
