/*
 * Drains RoroTime in GameState on each tick of a counted state, scales the bone by the share left,
 * and at zero downs the character or ends the run. The time lives in GameState, not in this trait.
 */
#include "game/characters/Traits/RoroTimeBehavior.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Traits {

using Attributes::CharactersAttributes;

void RoroTimeBehavior::RunnerUpdate(float deltaTime) {
    Core::GameState* game = Core::GameState::Current();
    if (!game || std::find(COUNT_STATES.begin(), COUNT_STATES.end(), game->state) == COUNT_STATES.end()) return;
    const float rate = game->Room == Types::Rooms::Fridge ? FRIDGE_RATE : 1.0f;
    // Two seconds on a fridge floor cost one second of time; the floor of zero keeps an overshoot
    // from leaving a debt.
    game->RoroTime = std::max(0.0f, game->RoroTime - rate * deltaTime);
    const float left = Engine::Mathf::Clamp01(game->RoroTime / CharactersAttributes::RORO_TIME);
    if (Bone) Bone->transform().SetLocalScale(SmallScale + (BigScale - SmallScale) * left);

    // At a machine or in the wardrobe she melts on, but the end waits for her return to play.
    if (game->RoroTime > 0 || game->state != Types::State::Play) return;
    if (DownedEnabled) {
        if (StateBehavior) StateBehavior->SetIsDowned(true);
        return;
    }
    gameObject().SetActive(false);
    Core::EventEmitter::EmitStateChange(Types::State::Death);
}

}  // namespace Traits
