// The story's scene parts, made by the state machine: the intro's 3D set behind the intro comic
// ("IntroCinematic") and the prologue level ("Prologue"), and the models the character introduction
// shows ("IntroLook" + the character's name).
//
// The prologue is a small floor of the office theme laid out by hand, away from where the rides
// build theirs: the lift the new hire arrives in, the machine room, a hall and a dead end where the
// first altered employee waits, a shutter and a door between them that the script opens, its three
// cinematic cameras, and the lift's last shot with the door that closes on the way out.
#pragma once

#include <string>

#include "game/core/Types/CharacterName.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Content {

// Where the prologue level stands: a whole number of room pairs off the world's origin, so that its
// wall pieces turn as a floor's do.
inline constexpr float PROLOGUE_X = -100.0f;
inline constexpr float PROLOGUE_Z = 100.0f;

// The prologue's in-run display, off: on while the player has the character in hand.
Engine::GameObject* BuildPrologueDisplay(Engine::Transform* parent);

// The template of the character introduction's model of `character`.
std::string IntroLookTemplate(Types::CharacterName character);

// Registers "IntroCinematic", "Prologue" and the introduction's models (safe to call again).
void RegisterStoryTemplates();

}  // namespace Content
