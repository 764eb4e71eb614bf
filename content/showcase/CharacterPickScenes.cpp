/*
 * Registers one scene for each entry of PLAYABLE_CHARACTERS, holding the carousel, its ambient
 * light and a GameState with the choice made. Scene names come from one function, which callers
 * can use to find the scene of a character.
 */
#include "content/showcase/CharacterPickScenes.h"

#include "content/scenes/CharacterPickPart.h"
#include "content/templates/characters/Characters.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Core/GameState.h"

namespace Content {
namespace {

using namespace Engine;
using Types::CharacterName;

void BuildCarouselScene(CharacterName chosen) {
    RenderSettings::SetAmbientSkyColor(Color(0.62f, 0.6f, 0.72f));
    RenderSettings::SetAmbientEquatorColor(Color(0.5f, 0.45f, 0.5f));
    RenderSettings::SetAmbientGroundColor(Color(0.3f, 0.26f, 0.28f));
    // The choice is written before the carousel is built, so that it already stands whenever the
    // carousel's code reads it.
    GameObject::Create("GameState")->AddComponent<Core::GameState>()->Character = chosen;
    BuildCharacterPickScene(*GameObject::Create("CharacterPickScene"));
}

}  // namespace

std::string CharacterPickSceneName(CharacterName character) {
    return "CharacterPick" + std::string(ToString(character));
}

void RegisterCharacterPickScenes() {
    for (CharacterName character : PLAYABLE_CHARACTERS) {
        // The character is captured by value, because the builder runs when the scene is loaded,
        // long after the loop's variable is gone.
        SceneManager::Register(CharacterPickSceneName(character), [character] { BuildCarouselScene(character); });
    }
}

}  // namespace Content
