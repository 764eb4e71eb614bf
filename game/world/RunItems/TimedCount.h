// A count of effects running, kept in GameState: raised when an effect starts and lowered when its
// time is up (the horse-milk boost, the slow debuff).
//
// The per-floor reset sets such a count to 0 while lowerings may still be due. Those belong to the
// floor that was reset: they are dropped, so the count never goes below 0 and never ends a later
// floor's effect early. A reset shows as the count holding something other than what this object last
// wrote; it is noticed at the next raise or lowering, before either acts.
#pragma once

#include <cstdint>

#include "game/core/Core/GameState.h"

namespace Engine {
class Component;
}

namespace RunItems {

class TimedCount {
public:
    using Field = int Core::GameState::*;

    explicit TimedCount(Field field) : _field(field) {}

    // Raises the count by one now and lowers it again after `seconds` of scaled time, on a routine of
    // `owner`, so a lowering still due when the owner goes away is dropped with it.
    void Raise(Engine::Component& owner, float seconds);

private:
    void Lower(std::uint64_t generation);
    // Drops the lowerings still due when someone else wrote the count since this object last did.
    void Sync(Core::GameState& game);

    Field _field;
    int _lastWritten = 0;
    std::uint64_t _generation = 0;
};

}  // namespace RunItems
