/*
 * Resolves a character to its template name and leaves the making of the object to the ISpawner
 * set on the component. The template is looked up first, so a character without one gives only the
 * warning, even when the spawner is missing too.
 */
#include "game/world/Level/CharacterSpawner.h"

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/world/Level/ISpawner.h"
#include "game/world/Level/Paired.h"

namespace Level {

Engine::GameObject* CharacterSpawner::Spawn(Types::CharacterName character, Engine::Vector3 position,
                                            Engine::Quaternion rotation) {
    const std::string* characterTemplate = FindPaired(CharacterNames, CharacterTemplates, character);
    if (!characterTemplate) {
        // A character without its model yet spawns nothing, and the ride goes on without it.
        Engine::Log::Warning("CharacterSpawner on '" + name() + "': no template for the character " +
                             std::string(Engine::ToString(character)) +
                             "; nothing spawned. Add it to CharacterNames and CharacterTemplates");
        return nullptr;
    }
    ISpawner* spawner = Spawner.Get();
    // A reference can still lead to an object that is already being torn down, so that case is
    // refused like an unset one.
    if (!spawner || spawner->IsBeingDestroyed()) {
        Engine::Log::Error("CharacterSpawner on '" + name() + "': no Spawner to make the character with; set one");
        return nullptr;
    }
    return spawner->Spawn(*characterTemplate, position, rotation, nullptr);
}

}  // namespace Level
