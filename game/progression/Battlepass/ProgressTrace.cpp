/*
 * Registers the "progress" category with its description and passes events on to the engine's
 * trace while that category is enabled.
 */
#include "game/progression/Battlepass/ProgressTrace.h"

#include <string>
#include <utility>

namespace Battlepass::ProgressTrace {

void Register() {
    Engine::Trace::Register(std::string(CATEGORY),
                            "battle-pass experience granted (with its route), level changes, unlocks of "
                            "characters and skins (route and price) and picks of the character to ride");
}

void Emit(std::string_view event, std::vector<Engine::TraceField> fields) {
    // The check spares the emitting only; callers have built `fields` by then.
    if (Engine::Trace::Enabled(CATEGORY)) Engine::Trace::Emit(CATEGORY, event, std::move(fields));
}

}  // namespace Battlepass::ProgressTrace
