// The "world" trace lines of an altered character: sightings, chase and follow targets, attacks and
// its changes of state. Each line names the character by object id and kind.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Trace.h"
#include "game/world/Interactable/WorldTrace.h"

namespace Engine {
class GameObject;
}

namespace AlteredTraits {

inline bool Tracing() { return Interactable::Tracing(); }

// Emits `event` with the character's id and name first; call only when Tracing().
void TraceAltered(const Engine::GameObject& altered, std::string_view event,
                  std::vector<Engine::TraceField> fields = {});

}  // namespace AlteredTraits
