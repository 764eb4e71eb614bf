/*
 * Gives the character's traits one interface to their state, split between GameState and this
 * object. Stamina, running, hearts and the eye count are read from and written to GameState alone,
 * while water and downed are kept here and mirrored there. State changes and reach go out as
 * events.
 */
#include "game/characters/Traits/SpStateBehavior.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/core/GameObject.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Traits {

namespace {

// Without a game state (a bare test scene) reads give the run's starting values and writes go nowhere.
Core::GameState* Game() { return Core::GameState::Current(); }

}  // namespace

Types::State SpStateBehavior::GetState() const {
    Core::GameState* game = Game();
    return game ? game->state : Types::State::None;
}

// Only raises the event; GetState keeps returning what GameState holds, so a new value shows there
// once GameState itself has changed.
void SpStateBehavior::SetState(Types::State value) { Core::EventEmitter::EmitStateChange(value); }

float SpStateBehavior::GetStamina() const {
    Core::GameState* game = Game();
    return game ? game->Stamina : Core::GameState::MAX_STAMINA;
}

void SpStateBehavior::SetStamina(float value) {
    if (Core::GameState* game = Game()) game->Stamina = value;
}

bool SpStateBehavior::GetIsRunning() const {
    Core::GameState* game = Game();
    return game && game->IsRunning;
}

void SpStateBehavior::SetIsRunning(bool value) {
    if (Core::GameState* game = Game()) game->IsRunning = value;
}

int SpStateBehavior::GetHearts() const {
    Core::GameState* game = Game();
    return game ? game->Hearts : Core::GameState::MAX_HEARTS;
}

// Stored as given, through the run's owner of the hearts: zero and below mean the attacked trait's
// death rules apply.
void SpStateBehavior::SetHearts(int hearts) { SetRunHearts(hearts); }

void SpStateBehavior::SetRunHearts(int hearts) {
    Core::GameState* game = Game();
    if (!game) return;
    // Hearts change by a difference, not by assignment: from 3 to 1 calls LoseHearts(2), from 1 to
    // 3 calls RestoreHearts(2, 3), and an equal value calls neither. The subtraction is done in 64
    // bits because a very low target minus the present hearts would overflow an int.
    const std::int64_t change = static_cast<std::int64_t>(hearts) - game->Hearts;
    // The difference of two ints can exceed the int range, so the count is capped before
    // narrowing.
    const auto count = static_cast<int>(std::min<std::int64_t>(std::abs(change), std::numeric_limits<int>::max()));
    if (change < 0) game->LoseHearts(count);
    if (change > 0) game->RestoreHearts(count, hearts);
}

void SpStateBehavior::SetInWater(bool value) {
    // GetInWater reads this copy, so it answers even without a GameState.
    _inWater = value;
    if (Core::GameState* game = Game()) game->PlayerInWater = value;
}

void SpStateBehavior::SetCanInteract(bool value) {
    _canInteract = value;
    Core::EventEmitter::EmitReach(value);
}

int SpStateBehavior::GetEyesCount() const {
    Core::GameState* game = Game();
    return game ? game->EyeCount : 0;
}

void SpStateBehavior::SetEyesCount(int value) {
    if (Core::GameState* game = Game()) game->EyeCount = value;
}

void SpStateBehavior::SetIsDowned(bool value) {
    _isDowned = value;
    if (Core::GameState* game = Game()) game->IsDowned = value;
    // Code that looks characters up by the "Player" tag stops finding this one while it is downed.
    gameObject().SetTag(value ? "PlayerDowned" : "Player");
}

}  // namespace Traits
