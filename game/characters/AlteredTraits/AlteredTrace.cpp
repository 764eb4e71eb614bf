/*
 * Builds one field list with the character's id and name ahead of the caller's fields, which are
 * moved in, and hands it to the shared world trace.
 */
#include "game/characters/AlteredTraits/AlteredTrace.h"

#include "engine/core/GameObject.h"

namespace AlteredTraits {

void TraceAltered(const Engine::GameObject& altered, std::string_view event, std::vector<Engine::TraceField> fields) {
    std::vector<Engine::TraceField> all{Engine::Field("altered", altered.GetInstanceID()),
                                        Engine::Field("name", altered.name())};
    for (auto& field : fields) all.push_back(std::move(field));
    Interactable::Trace(event, std::move(all));
}

}  // namespace AlteredTraits
