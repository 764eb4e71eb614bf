// The parts every player character carries, added to its template in one place: the state access
// (and the character's own state where it has one), the runner, its name and its registrations,
// the character controller, the camera rig and the walking traits. The character's other traits
// are then added after these, each runner trait appended to Runner in the order it must tick.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "game/characters/Traits/CameraBehavior.h"
#include "game/characters/Traits/FallBehavior.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/characters/Traits/MoveBehavior.h"
#include "game/characters/Traits/RotateBehavior.h"
#include "game/characters/Traits/SoundBehavior.h"
#include "game/characters/Traits/SpeedBehavior.h"
#include "game/characters/Traits/StaminaBehavior.h"
#include "game/characters/Traits/ToggleBehavior.h"
#include "game/core/Common/SpRunner.h"
#include "game/core/Types/CharacterName.h"

namespace Content {

struct CharacterTraits {
    Traits::IStateBehavior* State = nullptr;
    // The per-character state of Ballie, Chordy, Razzy, Sam and Ssanik; null for the others.
    Engine::Component* OwnState = nullptr;
    Common::SpRunner* Runner = nullptr;
    Traits::ToggleBehavior* Toggle = nullptr;
    Engine::CharacterController* Controller = nullptr;
    Traits::CameraBehavior* Camera = nullptr;
    Traits::SpeedBehavior* Speed = nullptr;
    Traits::StaminaBehavior* Stamina = nullptr;
    Traits::FallBehavior* Fall = nullptr;
    // The stick-driven walk, its turning and footsteps; null for Ssanik, whose two-leg body has its own.
    Traits::MoveBehavior* Move = nullptr;
    Traits::RotateBehavior* Rotate = nullptr;
    Traits::SoundBehavior* Sound = nullptr;
};

// Tags the object "Player" and adds the state forms of the template being built (OnlineForms.h). Call it once the character's model is
// built: the camera rig hides the renderers found under the character then when it comes too close.
// The object's own CharacterController is used if it has one (sized by the template), else one of
// the default size is added.
CharacterTraits AddCharacterTraits(Engine::GameObject& character, Types::CharacterName name);

}  // namespace Content
