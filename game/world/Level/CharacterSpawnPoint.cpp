/*
 * Turns the character chosen in GameState into an object at this point. OnEnable runs Spawn unless
 * IsManual is set; Spawn looks the template up in the paired lists and hands it to SpSpawner with
 * the point's pose and parent.
 */
#include "game/world/Level/CharacterSpawnPoint.h"

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Core/GameState.h"
#include "game/world/Level/Paired.h"
#include "game/world/Level/SpSpawner.h"

namespace Level {

void CharacterSpawnPoint::OnEnable() {
    // Nothing here remembers an earlier character, so enabling the point a second time spawns a
    // second one.
    if (!IsManual) Spawn();
}

Engine::GameObject* CharacterSpawnPoint::Spawn() {
    const Core::GameState* gameState = Core::GameState::Current();
    if (!gameState) {
        Engine::Log::Error("CharacterSpawnPoint on '" + name() + "': no GameState names the character to spawn");
        return nullptr;
    }
    const Types::CharacterName character = gameState->Character;
    const std::string* characterTemplate = FindPaired(CharacterNames, CharacterTemplates, character);
    if (!characterTemplate) {
        Engine::Log::Error("CharacterSpawnPoint on '" + name() + "': no template for the character " +
                           std::string(Engine::ToString(character)) +
                           "; add it to CharacterNames and CharacterTemplates");
        return nullptr;
    }
    // The parent is the point's own, which makes the character a sibling of the point and not its
    // child.
    return SpSpawner::InstantiateAt(*characterTemplate, transform().position(), transform().rotation(),
                                    transform().parent());
}

}  // namespace Level
