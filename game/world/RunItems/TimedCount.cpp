/*
 * Each raise schedules a lowering that remembers the generation it was made in. Sync starts a new
 * generation when the field no longer holds the value last written here, which turns the older
 * lowerings into no-ops.
 */
#include "game/world/RunItems/TimedCount.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "game/core/Common/Coroutines.h"

namespace RunItems {

void TimedCount::Raise(Engine::Component& owner, float seconds) {
    Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    Sync(*game);
    _lastWritten = ++(game->*_field);
    const std::uint64_t generation = _generation;
    // The callback captures this, so the TimedCount has to live as long as the owner's routine.
    owner.StartRoutine(Common::Coroutines::WithDelay([this, generation] { Lower(generation); }, seconds));
}

void TimedCount::Lower(std::uint64_t generation) {
    Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    Sync(*game);
    if (generation != _generation) return;
    int& count = game->*_field;
    count = std::max(0, count - 1);
    _lastWritten = count;
}

void TimedCount::Sync(Core::GameState& game) {
    // After two raises both values are 2; a reset to 0 makes them differ, and both lowerings due
    // are then out of date.
    if (game.*_field == _lastWritten) return;
    ++_generation;
    _lastWritten = game.*_field;
}

}  // namespace RunItems
