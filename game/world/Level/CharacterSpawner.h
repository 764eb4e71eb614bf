// Makes the player character of a floor, through the floor's spawner, from the template paired with
// the chosen character.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Types/CharacterName.h"

namespace Engine {
class GameObject;
}

namespace Level {

class ISpawner;

class CharacterSpawner : public Engine::Component {
public:
    // Authored. CharacterNames and CharacterTemplates are parallel: a character's template is the one at
    // its first position in CharacterNames.
    Engine::Ref<ISpawner> Spawner;
    std::vector<Types::CharacterName> CharacterNames;
    std::vector<std::string> CharacterTemplates;

    // The character's object at the world pose, without parent. Null for a character without a template
    // (a log warning: the floor plays on without it) or without a spawner (a log error).
    Engine::GameObject* Spawn(Types::CharacterName character, Engine::Vector3 position, Engine::Quaternion rotation);
};

}  // namespace Level
