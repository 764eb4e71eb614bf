/*
 * Without an IAlteredState component the character counts as run here; otherwise the component's
 * HasAccess decides.
 */
#include "game/characters/AlteredTraits/IAlteredState.h"

#include "engine/core/GameObject.h"

namespace AlteredTraits {

bool IAlteredState::RunsHere(const Engine::GameObject& character) {
    const IAlteredState* state = character.GetComponent<IAlteredState>();
    return !state || state->HasAccess();
}

}  // namespace AlteredTraits
