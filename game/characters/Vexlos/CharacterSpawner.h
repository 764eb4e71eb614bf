// Makes the chosen character in the lobby, and makes it anew when the player picks another character
// or skin there. One in the scene; there is at most one lobby character at a time.
//
// A character missing from the lists, or a Respawn before any Spawn, is logged as an error and
// leaves the lobby as it was: never a crash, never a lobby without its character.
#pragma once

#include <string>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Types/CharacterName.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Vexlos {

class CharacterSpawner : public Engine::Component {
public:
    // The one made last; set when it is created.
    static CharacterSpawner* Current();

    // Authored, parallel: a character's template is the one at its first place in CharacterNames.
    std::vector<Types::CharacterName> CharacterNames;
    std::vector<std::string> CharacterTemplates;

    // Replaces the lobby character with `character` at a world pose under `parent`. Null, keeping
    // the one there, for a character without a template.
    Engine::GameObject* Spawn(Types::CharacterName character, Engine::Vector3 position, Engine::Quaternion rotation,
                              Engine::Transform* parent);
    // `character` in place of the one spawned last, at its pose and under its parent.
    Engine::GameObject* Respawn(Types::CharacterName character);
    Engine::GameObject* instance() const { return _instance.Get(); }

    void HandleRespawn(Types::CharacterName character) { Respawn(character); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::GameObject> _instance;
};

}  // namespace Vexlos
