// `--trace character`: what happens to the character this peer controls.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"

namespace Traits {

inline constexpr const char* CHARACTER_TRACE = "character";

// Whether `character` is the controlled one and the channel is on.
inline bool Tracing(const Engine::GameObject& character) {
    return Engine::Trace::Enabled(CHARACTER_TRACE) && Registries::ControlledCharacterRegistry::First() == &character;
}

inline void Trace(const Engine::GameObject& character, std::string_view event,
                  std::vector<Engine::TraceField> fields = {}) {
    if (Tracing(character)) Engine::Trace::Emit(CHARACTER_TRACE, event, std::move(fields));
}

}  // namespace Traits
