// A place in a scene where the chosen player character stands: made under the point's own parent with
// the point's pose, at once when the point is enabled unless it waits for a call.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Types/CharacterName.h"

namespace Engine {
class GameObject;
}

namespace Level {

class CharacterSpawnPoint : public Engine::Component {
public:
    // Authored. CharacterNames and CharacterTemplates are parallel: GameState::Character's template is
    // the one at its first position in CharacterNames.
    std::vector<Types::CharacterName> CharacterNames;
    std::vector<std::string> CharacterTemplates;
    // Wait for Spawn instead of spawning on every enable.
    bool IsManual = false;

    // The chosen character under this point's parent at this point's world pose; null, with a log error,
    // when the character has no template here or there is no GameState to name it.
    Engine::GameObject* Spawn();

protected:
    void OnEnable() override;
};

}  // namespace Level
