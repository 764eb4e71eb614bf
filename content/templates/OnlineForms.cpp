#include "content/templates/OnlineForms.h"

#include "engine/core/GameObject.h"
#include "engine/net/Wire.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/characters/AlteredTraits/SpAlteredState.h"
#include "game/characters/Traits/CharacterStates.h"
#include "game/characters/Traits/SpStateBehavior.h"
#include "game/online/Multiplayer/MpAcquireAlteredBehavior.h"
#include "game/online/Multiplayer/MpAgent.h"
#include "game/online/Multiplayer/MpAlteredState.h"
#include "game/online/Multiplayer/MpAuthorityBehavior.h"
#include "game/online/Multiplayer/MpCharacterStates.h"
#include "game/online/Multiplayer/MpExitBehavior.h"
#include "game/online/Multiplayer/MpMachineState.h"
#include "game/online/Multiplayer/MpReleaseBehavior.h"
#include "game/online/Multiplayer/MpReviveBehavior.h"
#include "game/online/Multiplayer/MpSkinToggler.h"
#include "game/online/Multiplayer/MpState.h"
#include "game/online/Multiplayer/MpSwitchState.h"
#include "game/online/Multiplayer/MpTVState.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/world/Interactable/SpSwitchState.h"
#include "game/world/Interactable/SpTVState.h"
#include "game/world/Machines/SpMachineState.h"

namespace Content {

using Engine::GameObject;
namespace Mp = Multiplayer;
namespace Wire = Engine::Wire;

namespace {

// Builders run on the main thread, one template at a time; an online form may build others inside.
int g_onlineDepth = 0;

// The teammate's reach to a downed player, around the character's origin (its capsule's centre).
constexpr float REVIVE_RADIUS = 0.9f;
constexpr float REVIVE_HEIGHT = 2.2f;

Mp::NetworkedObject* Networked(GameObject& root, uint8_t flags) {
    auto* networked = root.GetComponent<Mp::NetworkedObject>();
    if (!networked) networked = root.AddComponent<Mp::NetworkedObject>();
    networked->Flags = flags;
    return networked;
}

// The adapter over a networked state of its own object.
template <class Adapter, class State>
Adapter* AddNetworked(GameObject& object) {
    auto* adapter = object.AddComponent<Adapter>();
    adapter->State = object.AddComponent<State>();
    return adapter;
}

template <class Sp, class MpAdapter, class MpState>
Engine::Component* AddOwn(GameObject& character) {
    if (BuildingOnlineForm()) return AddNetworked<MpAdapter, MpState>(character);
    return character.AddComponent<Sp>();
}

}  // namespace

std::string OnlineTemplateName(std::string_view offline) { return "Mp" + std::string(offline); }

bool BuildingOnlineForm() { return g_onlineDepth > 0; }

void RegisterWithOnlineForm(const std::string& name, Engine::Templates::Builder builder) {
    Engine::Templates::Register(name, builder);
    Engine::Templates::Register(OnlineTemplateName(name), [builder](GameObject& root) {
        ++g_onlineDepth;
        struct Leave {
            ~Leave() { --g_onlineDepth; }
        } leave;
        builder(root);
    });
}

Traits::IStateBehavior* AddCharacterState(GameObject& character, Types::CharacterName name,
                                          Engine::Component*& ownState) {
    using Types::CharacterName;
    Traits::IStateBehavior* state = nullptr;
    if (BuildingOnlineForm()) {
        auto* adapter = AddNetworked<Mp::MpStateBehavior, Mp::MpState>(character);
        auto* trigger = character.AddComponent<Engine::CapsuleCollider>(REVIVE_RADIUS, REVIVE_HEIGHT);
        trigger->SetIsTrigger(true);
        trigger->SetEnabled(false);
        adapter->State->TriggerCollider = trigger;
        state = adapter;
    } else {
        state = character.AddComponent<Traits::SpStateBehavior>();
    }
    switch (name) {
        case CharacterName::Ballie:
            ownState = AddOwn<Traits::SpBallStateBehavior, Mp::MpBallStateBehavior, Mp::MpBallState>(character);
            break;
        case CharacterName::Chordy:
            ownState = AddOwn<Traits::SpChordyStateBehavior, Mp::MpChordyStateBehavior, Mp::MpChordyState>(character);
            break;
        case CharacterName::Razzy:
            ownState = AddOwn<Traits::SpRazzyStateBehavior, Mp::MpRazzyStateBehavior, Mp::MpRazzyState>(character);
            break;
        case CharacterName::Sam:
            ownState = AddOwn<Traits::SpSamStateBehavior, Mp::MpSamStateBehavior, Mp::MpSamState>(character);
            break;
        case CharacterName::Ssanik:
            ownState = AddOwn<Traits::SpSsanikStateBehavior, Mp::MpSsanikStateBehavior, Mp::MpSsanikState>(character);
            break;
        default:
            ownState = nullptr;
            break;
    }
    return state;
}

void AddOnlineCharacterParts(GameObject& character, const std::vector<GameObject*>& skins) {
    if (!BuildingOnlineForm()) return;
    auto* toggler = character.AddComponent<Mp::MpSkinToggler>();
    toggler->State = character.GetComponent<Mp::MpState>();
    for (GameObject* skin : skins) toggler->Skins.emplace_back(skin);
    auto* acquire = character.AddComponent<Mp::MpAcquireAlteredBehavior>();
    character.AddComponent<Mp::MpAuthorityBehavior>();

    // The server reads the standing flag by its place among all the object's networked properties.
    size_t standing = 0;
    for (const Mp::NetworkBehaviour* behaviour : character.GetComponents<Mp::NetworkBehaviour>()) {
        if (behaviour == acquire) break;
        standing += behaviour->PropertyCount();
    }
    Mp::NetworkedObject* networked = Networked(character, Wire::DESPAWN_WHEN_AUTHORITY_LEAVES | Wire::PLAYER_CHARACTER);
    networked->StandingProperty = static_cast<uint8_t>(standing);

    // A downed teammate's revive and this player's way out of the session (no properties: the
    // standing flag's place above stays).
    character.AddComponent<Mp::MpReviveBehavior>()->StateBehavior = character.GetComponent<Mp::MpStateBehavior>();
    character.AddComponent<Mp::MpExitBehavior>();
}

AlteredTraits::IAlteredState* AddAlteredState(GameObject& root) {
    if (BuildingOnlineForm()) return AddNetworked<Mp::MpAlteredStateBehavior, Mp::MpAlteredState>(root);
    return root.AddComponent<AlteredTraits::SpAlteredState>();
}

void AddOnlineAlteredParts(GameObject& root, Engine::NavMeshAgent* agent) {
    if (!BuildingOnlineForm()) return;
    root.AddComponent<Mp::MpAgent>()->Agent = agent;
    root.AddComponent<Mp::MpReleaseBehavior>();
    Networked(root, Wire::GUARDED_RELEASE | Wire::DESPAWN_BY_ID);
}

Machines::IMachineState* AddMachineState(GameObject& root) {
    if (!BuildingOnlineForm()) return root.AddComponent<Machines::SpMachineState>();
    Networked(root, Wire::DESPAWN_BY_ID);
    return AddNetworked<Mp::MpMachineStateBehavior, Mp::MpMachineState>(root);
}

Interactable::ISwitchState* AddSwitchState(GameObject& root) {
    if (!BuildingOnlineForm()) return root.AddComponent<Interactable::SpSwitchState>();
    Networked(root, Wire::DESPAWN_BY_ID);
    return AddNetworked<Mp::MpSwitchStateBehavior, Mp::MpSwitchState>(root);
}

Interactable::ITVState* AddTVState(GameObject& root) {
    if (!BuildingOnlineForm()) return root.AddComponent<Interactable::SpTVState>();
    Networked(root, Wire::DESPAWN_BY_ID);
    return AddNetworked<Mp::MpTVStateBehavior, Mp::MpTVState>(root);
}

}  // namespace Content
