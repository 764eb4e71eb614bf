/*
 * Turns the character's rating, the run toggle and the surroundings into one speed per tick.
 * RunnerUpdate advances the dash timer first, then multiplies the rating factor, the walk or run
 * base and GetSpeedModifier into Speed. The trigger handlers work outside that tick: they write
 * water and ice into the state access, and the modifier reads the water back from there.
 */
#include "game/characters/Traits/SpeedBehavior.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/characters/Traits/FallBehavior.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Common/Helper.h"
#include "game/core/Common/MyMath.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/VarController.h"
#include "game/progression/Cards/CardsModifiers.h"

namespace Traits {

using Attributes::CharactersAttributes;

namespace {

// The second balance table rates speed from 1 to 7 where the first rates it from 1 to 5.
constexpr float RATING_MIN = 1, RATING_MAX = 5, NEW_RATING_MAX = 7;

}  // namespace

// A character without a table entry starts from 0. Cards and SpeedMod are added before the remap,
// so under the new balance they are stretched too: a 3 with one speed card is 4, which becomes (4
// - 1) / 4 * 6 + 1 = 5.5.
float SpeedBehavior::GetRating() const {
    float rating = 0;
    if (NameBehavior) {
        if (const int* entry = Common::Helper::GET_SPEED().Find(NameBehavior->CharacterName)) rating = *entry;
    }
    if (const Core::GameState* game = Core::GameState::Current()) {
        rating += Cards::CardsModifiers::GetCardsCount(game->StackCards, Types::Cards::SpeedPlus);
        rating += game->SpeedMod;
    }
    if (Core::VarController::IsVar(Common::Helper::NEW_BALANCE_VAR)) {
        rating = Common::MyMath::Remap(rating, RATING_MIN, RATING_MAX, RATING_MIN, NEW_RATING_MAX);
    }
    return rating;
}

bool SpeedBehavior::IsRunning() const {
    return StateBehavior && StateBehavior->GetIsRunning() && StateBehavior->GetStamina() > 0;
}

float SpeedBehavior::GetSpeedModifier() const {
    float modifier = 1;
    if (StateBehavior) {
        // The debuff and buff controllers count the run's slows and boosts in the game state, the
        // character's own counts are there for the networked form: either slows the character.
        int slows = StateBehavior->GetSlowDebuffActive();
        int boosts = StateBehavior->GetHorseMilkActive();
        if (const Core::GameState* game = Core::GameState::Current()) {
            slows = std::max(slows, game->SlowDebuffActive);
            boosts = std::max(boosts, game->HorseMilkActive);
        }
        // A single boost cancels any number of slows, but gives no extra speed here.
        if (slows >= 1 && boosts <= 0) modifier = CharactersAttributes::SLOW_MODIFIER;
        // Assigned after the slow, not multiplied, so in water the slow has no effect of its own.
        // The dash below still multiplies either one.
        if (StateBehavior->GetInWater()) modifier = CharactersAttributes::WATER_MODIFIER;
    }
    if (AccelerationTime > 0) {
        // With the default boost of 8 and half the dash time left, the factor is 7 * 0.5 + 1 =
        // 4.5. The clamp keeps it at the full boost or less if FullAccelerationTime is lowered
        // during a dash.
        const float share = std::clamp(AccelerationTime / FullAccelerationTime, 0.0f, 1.0f);
        modifier *= (AccelerationBoost - 1) * share + 1;
    }
    return modifier;
}

void SpeedBehavior::RunnerUpdate(float deltaTime) {
    // The bare toggle, not IsRunning(): stamina running out and coming back while the toggle stays
    // on starts no second dash.
    const bool running = StateBehavior && StateBehavior->GetIsRunning();
    if (running && !_prevIsRunning) AccelerationTime = FullAccelerationTime;
    _prevIsRunning = running;
    // Counted down before the early return, so a dash also runs out while the character is fallen
    // or downed.
    if (AccelerationTime > 0) AccelerationTime -= deltaTime;

    const bool stopped = (FallBehavior && FallBehavior->HasFallen) || (StateBehavior && StateBehavior->GetIsDowned());
    if (stopped) {
        Speed = 0;
        return;
    }
    const float base = IsRunning() ? CharactersAttributes::BASE_RUN_SPEED : CharactersAttributes::BASE_WALK_SPEED;
    // Each rating point adds a tenth of the base: rating 5 gives 1.5 times the base, rating 0 the
    // plain base.
    Speed = (GetRating() * 0.1f + 1) * base * GetSpeedModifier();
}

// Volumes are counted, so that leaving one of two overlapping pools keeps the character wet.
void SpeedBehavior::OnTriggerEnter(Engine::Collider& other) {
    if (other.CompareTag(WATER_TAG)) {
        if (_waterVolumes++ == 0) {
            InWater = true;
            if (StateBehavior) StateBehavior->SetInWater(true);
        }
    } else if (other.CompareTag(ICE_TAG)) {
        if (StateBehavior) StateBehavior->SetIceCount(StateBehavior->GetIceCount() + 1);
    }
}

void SpeedBehavior::OnTriggerExit(Engine::Collider& other) {
    if (other.CompareTag(WATER_TAG)) {
        // The check for a positive count ignores an exit that had no counted entry, so the count
        // never goes negative.
        if (_waterVolumes > 0 && --_waterVolumes == 0) {
            InWater = false;
            if (StateBehavior) StateBehavior->SetInWater(false);
        }
    } else if (other.CompareTag(ICE_TAG)) {
        if (StateBehavior) StateBehavior->SetIceCount(std::max(0, StateBehavior->GetIceCount() - 1));
    }
}

}  // namespace Traits
