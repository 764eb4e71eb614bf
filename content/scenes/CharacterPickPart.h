// The menu's character carousel (the Main scene's "CharacterPickScene" part): every playable
// character's look on its own little stage in a row along -x, CAROUSEL_STEP apart, with the camera
// that the carousel moves along them; and the character services of the main scene: the lobby's
// character spawner and the skins' gallery exchange.
#pragma once

#include <string>

#include "game/core/Types/CharacterName.h"

namespace Engine {
class GameObject;
}

namespace Content {

// Where the carousel stands: away from the lobby and the floors, which share the main scene.
inline constexpr float CAROUSEL_X = 80.0f;
inline constexpr float CAROUSEL_STEP = 2.0f;

// Fills `carousel` (left as it is, active or not): the stages, the looks and the camera.
void BuildCharacterPickScene(Engine::GameObject& carousel);
// The "CharacterServices" object: the lobby's character spawner with every character's template,
// the texture controller with every custom skin's material, and the list of pictures to pick from
// where the desktop has no file chooser.
void BuildCharacterServices();

}  // namespace Content
