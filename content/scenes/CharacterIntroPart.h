// The scene part of a new character's introduction ("CharacterIntro"): the chosen character alone
// on a lit stage, away from the rest of the main scene, with a camera that glides in to it while a
// halo rises behind; when the glide ends the introduction screen comes up with the character's name.
#pragma once

namespace Engine {
class GameObject;
}

namespace Content {

// Builds the part under `root`; the character is the one GameState holds when it wakes.
void BuildCharacterIntroPart(Engine::GameObject& root);

}  // namespace Content
