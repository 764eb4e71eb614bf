// `--trace character`: what happens to the character this peer controls (state access changes,
// falls, resets, hits, interactions, and its position once a second), one JSON line each.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"

namespace Traits {

inline constexpr const char* CHARACTER_TRACE = "character";

// Call once at start-up, before trace categories are switched on.
void RegisterCharacterTrace();

// Whether `character` is the controlled one and the channel is on.
inline bool Tracing(const Engine::GameObject& character) {
    return Engine::Trace::Enabled(CHARACTER_TRACE) && Registries::ControlledCharacterRegistry::First() == &character;
}

inline void Trace(const Engine::GameObject& character, std::string_view event,
                  std::vector<Engine::TraceField> fields = {}) {
    if (Tracing(character)) Engine::Trace::Emit(CHARACTER_TRACE, event, std::move(fields));
}

}  // namespace Traits
