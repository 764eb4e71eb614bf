/*
 * Turns a bare game object into a playable character by adding its behaviours and wiring them to
 * one another. AddCharacterTraits creates the shared state, the runner and the camera toggle, then
 * passes one CharacterTraits through locomotion, world traits and abilities in turn; each step
 * reads pointers that earlier steps stored in it. The order of calls therefore matters, both for
 * those pointers and for the runner's list, whose order is the order in which behaviours are
 * appended.
 */
#include "content/templates/characters/CharacterTraits.h"

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/templates/OnlineForms.h"
#include "content/templates/characters/Abilities.h"
#include "content/templates/characters/CameraRig.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Renderer.h"
#include "game/characters/Traits/AttackedBehavior.h"
#include "game/characters/Traits/BeingSmallBehavior.h"
#include "game/characters/Traits/ContainerBehavior.h"
#include "game/characters/Traits/CounterBehavior.h"
#include "game/characters/Traits/ElevatorBehavior.h"
#include "game/characters/Traits/FreezeBehavior.h"
#include "game/characters/Traits/IntelligenceListenBehavior.h"
#include "game/characters/Traits/InteractBehavior.h"
#include "game/characters/Traits/NameBehavior.h"
#include "game/characters/Traits/PointerBehavior.h"
#include "game/characters/Traits/RegisterBehavior.h"
#include "game/characters/Traits/ResetBehavior.h"
#include "game/characters/Traits/SeenBehavior.h"
#include "game/characters/Traits/SuckBehavior.h"
#include "game/characters/Traits/TraceBehavior.h"

namespace Content {

namespace {

// A jump: straight up for one tick, a little forward; the constant fall then brings it down.
constexpr Engine::Vector3 JUMP_DIRECTION{0, 40.0f, 2.0f};
// How many numbered sound files Clips loads for a name; raising it requires that many files for
// both "Step" and "WaterStep".
constexpr int STEP_CLIPS = 2;

// File numbers start at 1: "Step" loads sounds/Step1.wav and sounds/Step2.wav, in that order.
std::vector<Engine::AudioClipPtr> Clips(const std::string& name) {
    std::vector<Engine::AudioClipPtr> clips;
    for (int i = 1; i <= STEP_CLIPS; ++i) {
        clips.push_back(Engine::AudioClip::Load(Path("sounds/" + name + std::to_string(i) + ".wav")));
    }
    return clips;
}

// Needs State, Runner and Toggle already set in `traits`, and a NameBehavior already on the
// character, since it is looked up here rather than passed in.
void AddLocomotion(Engine::GameObject& character, Types::CharacterName name, CharacterTraits& traits) {
    // A controller that the character already carries is reused, with whatever settings it has; a
    // new one is added just when there is none.
    traits.Controller = character.GetComponent<Engine::CharacterController>();
    if (!traits.Controller) traits.Controller = character.AddComponent<Engine::CharacterController>();

    // The list is a snapshot taken before the camera rig is added. Skins have to be under the
    // character by now for their renderers to be in it.
    std::vector<Engine::Renderer*> renderers = character.GetComponentsInChildren<Engine::Renderer>(true);
    traits.Camera = AddCameraRig(character, traits.Toggle, renderers);

    // Built in order of dependence: speed needs the fall, and stamina needs both.
    traits.Fall = character.AddComponent<Traits::FallBehavior>();
    traits.Speed = character.AddComponent<Traits::SpeedBehavior>();
    traits.Speed->StateBehavior = traits.State;
    traits.Speed->NameBehavior = character.GetComponent<Traits::NameBehavior>();
    traits.Speed->FallBehavior = traits.Fall;
    traits.Stamina = character.AddComponent<Traits::StaminaBehavior>();
    traits.Stamina->StateBehavior = traits.State;
    traits.Stamina->FallBehavior = traits.Fall;
    traits.Stamina->SpeedBehavior = traits.Speed;
    character.AddComponent<Traits::ResetBehavior>()->Controller = traits.Controller;

    // Ssanik gets no ordinary move, rotation or step sounds here. Code that uses traits.Move or
    // traits.Rotate has to test them first, as the runner lines below do.
    if (name != Types::CharacterName::Ssanik) {
        traits.Move = character.AddComponent<Traits::MoveBehavior>();
        traits.Move->StateBehavior = traits.State;
        traits.Move->CameraBehavior = traits.Camera;
        traits.Move->Controller = traits.Controller;
        traits.Move->SpeedBehavior = traits.Speed;
        traits.Move->JumpDirection = JUMP_DIRECTION;
        // Stamina is created before the move behaviour, so this link can be filled in just now;
        // for Ssanik it is left unset here.
        traits.Stamina->MoveBehavior = traits.Move;

        traits.Rotate = character.AddComponent<Traits::RotateBehavior>();
        traits.Rotate->MoveBehavior = traits.Move;
        traits.Rotate->CameraBehavior = traits.Camera;
        traits.Rotate->FallBehavior = traits.Fall;
        traits.Rotate->StateBehavior = traits.State;

        traits.Sound = character.AddComponent<Traits::SoundBehavior>();
        traits.Sound->MoveBehavior = traits.Move;
        traits.Sound->SpeedBehavior = traits.Speed;
        traits.Sound->FallBehavior = traits.Fall;
        traits.Sound->Source = character.AddComponent<Engine::AudioSource>();
        traits.Sound->Steps = Clips("Step");
        traits.Sound->WaterSteps = Clips("WaterStep");
    }

    // The speed of a tick is the one computed at the tick before.
    if (traits.Move) traits.Runner->Behaviors.emplace_back(traits.Move);
    // With the world traits added later, the usual list is move, speed, stamina, rotate, interact,
    // seen, listen. For Ssanik it starts at speed. Putting speed ahead of move would make a tick
    // use its own speed instead of the previous one.
    traits.Runner->Behaviors.emplace_back(traits.Speed);
    traits.Runner->Behaviors.emplace_back(traits.Stamina);
    if (traits.Rotate) traits.Runner->Behaviors.emplace_back(traits.Rotate);
}

// What ties the character to the world: interactables, attacks, sightings, TVs, the cold, the
// elevator, containers and the being-small card. Runner traits go at the end of the runner's list.
void AddWorldTraits(Engine::GameObject& character, Types::CharacterName name, CharacterTraits& traits) {
    auto* interact = character.AddComponent<Traits::InteractBehavior>();
    interact->StateBehavior = traits.State;
    auto* seen = character.AddComponent<Traits::SeenBehavior>();
    seen->StateBehavior = traits.State;
    // Created after `seen` because it keeps a pointer to it.
    auto* attacked = character.AddComponent<Traits::AttackedBehavior>();
    attacked->StateBehavior = traits.State;
    attacked->Seen = seen;
    auto* listen = character.AddComponent<Traits::IntelligenceListenBehavior>();
    listen->MinValue = 1;
    listen->MaxValue = 4;
    character.AddComponent<Traits::FreezeBehavior>();
    character.AddComponent<Traits::ContainerBehavior>();
    character.AddComponent<Traits::CounterBehavior>();
    character.AddComponent<Traits::ElevatorBehavior>();
    character.AddComponent<Traits::BeingSmallBehavior>();
    if (name == Types::CharacterName::Suk) character.AddComponent<Traits::SuckBehavior>();
    // Of the traits added here, these three are put on the runner's list; the others are just
    // components of the character.
    traits.Runner->Behaviors.emplace_back(interact);
    traits.Runner->Behaviors.emplace_back(seen);
    traits.Runner->Behaviors.emplace_back(listen);
}

}  // namespace

// Call it once per character, after the skins are in place, because a second call would add the
// behaviours again. The returned struct holds pointers to components that belong to the character,
// so it is of use just while the character exists.
CharacterTraits AddCharacterTraits(Engine::GameObject& character, Types::CharacterName name) {
    character.SetTag("Player");
    CharacterTraits traits;
    // The state comes first because later behaviours copy this pointer when they are wired;
    // setting it afterwards would leave them with the old value.
    traits.State = AddCharacterState(character, name, traits.OwnState);
    // The runner has to exist before AddLocomotion and AddWorldTraits, which append to its list.
    traits.Runner = character.AddComponent<Common::SpRunner>();
    character.AddComponent<Traits::NameBehavior>()->CharacterName = name;
    character.AddComponent<Traits::PointerBehavior>()->StateBehavior = traits.State;
    character.AddComponent<Traits::RegisterBehavior>();
    // Made before AddLocomotion, which hands it to the camera rig.
    traits.Toggle = character.AddComponent<Traits::ToggleBehavior>();
    character.AddComponent<Traits::TraceBehavior>()->StateBehavior = traits.State;
    AddLocomotion(character, name, traits);
    AddWorldTraits(character, name, traits);
    // Abilities come last, so they receive `traits` with locomotion and world traits already
    // wired.
    AddAbilities(character, name, traits);
    return traits;
}

}  // namespace Content
