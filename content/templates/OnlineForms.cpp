#include "content/templates/OnlineForms.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Wire.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "game/characters/AlteredTraits/SpAlteredState.h"
#include "game/characters/Traits/AttackedBehavior.h"
#include "game/characters/Traits/CameraBehavior.h"
#include "game/characters/Traits/CameraTargetBehavior.h"
#include "game/characters/Traits/CharacterStates.h"
#include "game/characters/Traits/PointerBehavior.h"
#include "game/characters/Traits/RoroTimeBehavior.h"
#include "game/characters/Traits/SpStateBehavior.h"
#include "game/core/Common/SpRunner.h"
#include "game/core/Registries/CameraRegisterBehavior.h"
#include "game/online/Multiplayer/MpAcquireAlteredBehavior.h"
#include "game/online/Multiplayer/MpAgent.h"
#include "game/online/Multiplayer/MpAlteredState.h"
#include "game/online/Multiplayer/MpAuthorityBehavior.h"
#include "game/online/Multiplayer/MpCharacterStates.h"
#include "game/online/Multiplayer/MpExitBehavior.h"
#include "game/online/Multiplayer/MpLevelBehavior.h"
#include "game/online/Multiplayer/MpMachineState.h"
#include "game/online/Multiplayer/MpReleaseBehavior.h"
#include "game/online/Multiplayer/MpReviveBehavior.h"
#include "game/online/Multiplayer/MpRunner.h"
#include "game/online/Multiplayer/MpSkinToggler.h"
#include "game/online/Multiplayer/MpSpawnable.h"
#include "game/online/Multiplayer/MpSpawnableHandler.h"
#include "game/online/Multiplayer/MpState.h"
#include "game/online/Multiplayer/MpSwitchState.h"
#include "game/online/Multiplayer/MpTVState.h"
#include "game/online/Multiplayer/MpToggleComponentBehavior.h"
#include "game/online/Multiplayer/NetworkTransform.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/world/Interactable/SpSwitchState.h"
#include "game/world/Interactable/SpTVState.h"
#include "game/world/Level/SpSpawnable.h"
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

// Enables its listed components afresh once the object is spawned on the peer that holds it: a
// component that tests this peer's access when it is enabled (the controlled-character pointer) ran
// that test before the session had the object, when no peer holds it.
class OwnerRecheck : public Mp::NetworkBehaviour {
public:
    std::vector<Engine::Component*> Behaviours;

protected:
    void Spawned() override {
        if (!HasStateAuthority()) return;
        for (Engine::Component* behaviour : Behaviours) {
            if (!behaviour || !behaviour->enabled()) continue;
            behaviour->SetEnabled(false);
            behaviour->SetEnabled(true);
        }
    }
};

// The player's own view and controls: the other peers' copies of a character neither render its
// camera nor count as its scene camera, turn it with this peer's drags or hide its meshes when their
// camera comes close; the owner's copy becomes this peer's controlled character.
void AddOwnerParts(GameObject& character) {
    auto* others = character.AddComponent<Mp::MpToggleComponentBehavior>();
    others->DisableFor = Mp::MpToggleComponentBehavior::Type::NotOwner;
    if (auto* rig = character.GetComponentInChildren<Traits::CameraBehavior>(true)) {
        others->Behaviours.push_back(rig);
        if (auto* occlusion = rig->GetComponent<Traits::CameraTargetBehavior>())
            others->Behaviours.push_back(occlusion);
        if (Engine::Camera* camera = rig->Camera.Get()) {
            others->Behaviours.push_back(camera);
            if (auto* listed = camera->GetComponent<Registries::CameraRegisterBehavior>()) {
                others->Behaviours.push_back(listed);
            }
        }
    }
    if (auto* pointer = character.GetComponent<Traits::PointerBehavior>()) {
        others->Behaviours.push_back(pointer);
        character.AddComponent<OwnerRecheck>()->Behaviours = {pointer};
    }
}

template <class Sp, class MpAdapter, class MpState>
Engine::Component* AddOwn(GameObject& character) {
    if (BuildingOnlineForm()) return AddNetworked<MpAdapter, MpState>(character);
    return character.AddComponent<Sp>();
}

// Takes out a single-player part the builder added: it is never enabled, so it neither ticks nor
// registers, and it goes at the end of the frame.
void Retire(Engine::Component* part) {
    part->SetEnabled(false);
    Engine::Destroy(part);
}

// What every online form has: it is a networked object whose pose the session carries; its simulation
// runs only on the peer that holds it (the single-player runner's behaviours, in their order, move to
// an MpRunner); and a floor object's clean-up on any peer takes it out of the session (MpSpawnable
// for the single-player marker, which also lets any peer despawn it by id).
void FinishOnlineForm(GameObject& root) {
    auto* networked = root.GetComponent<Mp::NetworkedObject>();
    if (!networked) networked = root.AddComponent<Mp::NetworkedObject>();
    if (auto* single = root.GetComponent<Common::SpRunner>()) {
        root.AddComponent<Mp::MpRunner>()->RunnerBehaviorsList = single->Behaviors;
        Retire(single);
    }
    if (auto* single = root.GetComponent<Level::SpSpawnable>()) {
        auto* handler = root.AddComponent<Mp::MpSpawnableHandler>();
        root.AddComponent<Mp::MpSpawnable>()->Handler = handler;
        networked->Flags |= Wire::DESPAWN_BY_ID;
        Retire(single);
    }
    if (!root.GetComponent<Mp::NetworkTransform>()) root.AddComponent<Mp::NetworkTransform>();
}

}  // namespace

std::string OnlineTemplateName(std::string_view offline) { return "Mp" + std::string(offline); }

bool BuildingOnlineForm() { return g_onlineDepth > 0; }

void RegisterWithOnlineForm(const std::string& name, Engine::Templates::Builder builder) {
    Engine::Templates::Register(name, builder);
    Engine::Templates::RegisterSpawnable(OnlineTemplateName(name), [builder](GameObject& root) {
        ++g_onlineDepth;
        struct Leave {
            ~Leave() { --g_onlineDepth; }
        } leave;
        builder(root);
        FinishOnlineForm(root);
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
    AddOwnerParts(character);

    // The server reads the standing flag by its place among all the object's networked properties.
    size_t standing = 0;
    for (const Mp::NetworkBehaviour* behaviour : character.GetComponents<Mp::NetworkBehaviour>()) {
        if (behaviour == acquire) break;
        standing += behaviour->PropertyCount();
    }
    Mp::NetworkedObject* networked = Networked(character, Wire::DESPAWN_WHEN_AUTHORITY_LEAVES | Wire::PLAYER_CHARACTER);
    networked->StandingProperty = static_cast<uint8_t>(standing);

    // Online, a character brought to its end by a hit or by Roro's time lies downed for a teammate
    // to revive, where offline it would leave the run.
    if (auto* attacked = character.GetComponent<Traits::AttackedBehavior>()) attacked->DownedEnabled = true;
    if (auto* time = character.GetComponent<Traits::RoroTimeBehavior>()) time->DownedEnabled = true;
    // A downed teammate's revive and this player's way out of the session (no properties: the
    // standing flag's place above stays).
    character.AddComponent<Mp::MpReviveBehavior>()->StateBehavior = character.GetComponent<Mp::MpStateBehavior>();
    character.AddComponent<Mp::MpExitBehavior>();
    // The next floor, and the floor number its peer plays; after the standing flag, which keeps its place.
    character.AddComponent<Mp::MpLevelBehavior>();
}

AlteredTraits::IAlteredState* AddAlteredState(GameObject& root) {
    if (BuildingOnlineForm()) return AddNetworked<Mp::MpAlteredStateBehavior, Mp::MpAlteredState>(root);
    return root.AddComponent<AlteredTraits::SpAlteredState>();
}

void AddOnlineAlteredParts(GameObject& root, Engine::NavMeshAgent* agent) {
    if (!BuildingOnlineForm()) return;
    root.AddComponent<Mp::MpAgent>()->Agent = agent;
    root.AddComponent<Mp::MpReleaseBehavior>();
    Networked(root, Wire::GUARDED_AUTHORITY | Wire::DESPAWN_BY_ID);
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
