/*
 * Supplies two independent figures, a starting speed built by adding and a modifier built by
 * multiplying. Both are worked out afresh on each call from the game state, the dash and the water
 * flag that the trigger handlers maintain.
 */
#include "game/characters/AlteredTraits/SpeedBehavior.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/characters/AlteredTraits/DashBehavior.h"
#include "game/core/Attributes/AlteredsStats.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Cards/CardsModifiers.h"

namespace AlteredTraits {

using Attributes::AlteredsStats;

float SpeedBehavior::GetInitialSpeed() const {
    float speed = BaseSpeed;
    const Core::GameState* state = Core::GameState::Current();
    if (!state) return speed;
    if (SpeedupEnabled) speed += AlteredsStats::ROOM_SPEED_MOD * static_cast<float>(state->RoomIndex);
    if (CardsSpeedup) {
        // One card adds as much as one room: room index 3 with 2 cards gives the base plus five
        // steps.
        const int cards = Cards::CardsModifiers::GetCardsCount(state->StackCards, Types::Cards::AlteredSpeedPlus);
        speed += AlteredsStats::ROOM_SPEED_MOD * static_cast<float>(cards);
    }
    return speed;
}

float SpeedBehavior::GetSpeedModifier() const {
    float m = InWater ? AlteredsStats::WATER_MODIFIER : 1.0f;
    if (DashBehavior && DashBehavior->AccelerationTime > 0) {
        const float share = std::min(1.0f, DashBehavior->AccelerationTime / DashBehavior->FullAccelerationTime);
        // The boost fades with the time left: a boost of 3 with half the time remaining gives 1 +
        // 2 * 0.5 = 2.
        m *= 1.0f + (DashBehavior->AccelerationBoost - 1.0f) * share;
    }
    const Core::GameState* state = Core::GameState::Current();
    if (state && state->SpSessionsCount() == 1) m *= 0.5f;
    return m;
}

// Volumes are counted, so that leaving one of two overlapping pools keeps the character wet.
void SpeedBehavior::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Water")) return;
    ++_waterVolumes;
    InWater = true;
}

void SpeedBehavior::OnTriggerExit(Engine::Collider& other) {
    // An exit with no counted entry is ignored, so the count cannot go negative.
    if (!other.CompareTag("Water") || _waterVolumes == 0) return;
    InWater = --_waterVolumes > 0;
}

}  // namespace AlteredTraits
