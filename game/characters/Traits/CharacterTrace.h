// The "character" trace category: what happens to the character this peer controls (state access
// changes, falls, hits, interactions and its position once a second), one JSON line each.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"

namespace Traits {

class CharacterTrace {
public:
    static constexpr const char* CATEGORY = "character";

    CharacterTrace() = delete;

    // Call once at start-up, before trace categories are switched on.
    static void RegisterTrace();
    // The category is on and `character` is the one this peer controls.
    static bool Enabled(const Engine::GameObject& character);
    // A line for `character`, with its object id, when Enabled says so; nothing is formatted otherwise.
    static void Emit(const Engine::GameObject& character, std::string_view event,
                     std::vector<Engine::TraceField> fields = {});
};

}  // namespace Traits
