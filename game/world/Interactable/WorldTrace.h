// The "world" trace lines of the floor's objects: interactions, skill checks, yields, pickups and
// exit entries. Nothing is built unless the category is on, so callers test Tracing() before they
// gather fields.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Trace.h"

namespace Interactable {

inline constexpr const char* WORLD_TRACE = "world";

inline bool Tracing() { return Engine::Trace::Enabled(WORLD_TRACE); }

inline void Trace(std::string_view event, std::vector<Engine::TraceField> fields = {}) {
    if (Tracing()) Engine::Trace::Emit(WORLD_TRACE, event, std::move(fields));
}

}  // namespace Interactable
