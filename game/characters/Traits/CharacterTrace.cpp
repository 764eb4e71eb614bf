/*
 * Registers the character trace category at start-up, together with the description of what its
 * lines report.
 */
#include "game/characters/Traits/CharacterTrace.h"

namespace Traits {

void RegisterCharacterTrace() {
    Engine::Trace::Register(CHARACTER_TRACE,
                            "the controlled character: state access changes, falls, resets, hits, interactions, "
                            "and its position once a second");
}

}  // namespace Traits
