#include "game/characters/Traits/CharacterTrace.h"

#include "game/core/Registries/ControlledCharacterRegistry.h"

namespace Traits {

void CharacterTrace::RegisterTrace() {
    Engine::Trace::Register(CATEGORY,
                            "the controlled character: state access changes, falls, resets, hits, interactions, "
                            "and its position once a second");
}

bool CharacterTrace::Enabled(const Engine::GameObject& character) {
    return Engine::Trace::Enabled(CATEGORY) && Registries::ControlledCharacterRegistry::First() == &character;
}

void CharacterTrace::Emit(const Engine::GameObject& character, std::string_view event,
                          std::vector<Engine::TraceField> fields) {
    if (!Enabled(character)) return;
    fields.insert(fields.begin(), Engine::Field("id", character.GetInstanceID()));
    Engine::Trace::Emit(CATEGORY, event, std::move(fields));
}

}  // namespace Traits
