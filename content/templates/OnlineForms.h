// The online forms of the templates that hold shared state: the twelve player characters, the altered
// characters, the machine, the light switch and the TV.
//
// Each template is authored once. Its builder takes its state parts from the functions below, which
// give the single-player forms (Sp…), or, while the template's online form is being built, the
// networked states (Multiplayer::Mp…) with their adapters in their place, on a NetworkedObject with the
// flags the session needs (a character goes with its player, an altered character's release is
// guarded, floor objects may be despawned by id), and the parts only online play has (the networked
// skin toggler and the hand-over behaviours of a character, which keeps its camera and controls for the
// peer that plays it; the agent switch and release call of an altered character). Every online form
// is a networked object with a networked transform, whose single-player runner and spawnable marker
// are replaced by MpRunner (ticked on the holding peer only) and MpSpawnable.
//
// Use: the online scene spawns OnlineTemplateName(name) where the offline one instantiates `name`:
//     runner->Spawn(OnlineTemplateName(CharacterTemplateName(character)), position, rotation);
//     runner->Spawn(OnlineTemplateName(MACHINE_TEMPLATE), position, rotation);
// RegisterWithOnlineForm(name, builder) registers both forms of a template; a builder asks
// BuildingOnlineForm() only where the two forms differ in more than these parts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Templates.h"
#include "game/core/Types/CharacterName.h"

namespace Engine {
class Component;
class GameObject;
class NavMeshAgent;
}  // namespace Engine

namespace Traits {
class IStateBehavior;
}
namespace AlteredTraits {
class IAlteredState;
}
namespace Machines {
class IMachineState;
}
namespace Interactable {
class ISwitchState;
class ITVState;
}  // namespace Interactable

namespace Content {

// "Mp" + the offline template's name.
std::string OnlineTemplateName(std::string_view offline);

// Registers `builder` as `name` and, run as the online form, as OnlineTemplateName(name).
void RegisterWithOnlineForm(const std::string& name, Engine::Templates::Builder builder);

// True while a builder runs for an online form.
bool BuildingOnlineForm();

// A player character's state access and, for the five characters with one, its own state (else null).
Traits::IStateBehavior* AddCharacterState(Engine::GameObject& character, Types::CharacterName name,
                                          Engine::Component*& ownState);
// Online form only (nothing offline), once the character is built: the networked skin toggler over
// `skins`, the hand-over behaviours, the camera rig and controlled-character pointer kept for the peer
// that plays it, and the character's networked object.
void AddOnlineCharacterParts(Engine::GameObject& character, const std::vector<Engine::GameObject*>& skins);

AlteredTraits::IAlteredState* AddAlteredState(Engine::GameObject& root);
// Online form only: the agent's switch and the release call, and the networked object.
void AddOnlineAlteredParts(Engine::GameObject& root, Engine::NavMeshAgent* agent);

// The floor objects' states; online, each on a networked object of its own.
Machines::IMachineState* AddMachineState(Engine::GameObject& root);
Interactable::ISwitchState* AddSwitchState(Engine::GameObject& root);
Interactable::ITVState* AddTVState(Engine::GameObject& root);

}  // namespace Content
