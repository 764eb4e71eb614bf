// The scene part of a new character's introduction ("CharacterIntro"): the chosen character alone
// on a lit stage, away from the rest of the main scene, with a camera that glides in to it; when the
// glide ends the introduction screen comes up with the character's name.
#pragma once

namespace Engine {
class GameObject;
}

namespace Content {

// Builds the part under `root` for the character GameState holds now.
void BuildCharacterIntroPart(Engine::GameObject& root);

}  // namespace Content
