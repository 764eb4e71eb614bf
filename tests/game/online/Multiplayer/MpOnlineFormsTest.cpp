// The online forms of the templates: the same content with the networked states and adapters in place
// of the single-player ones, wired where the traits look, on networked objects with the session's flags.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/templates/FloorObjects.h"
#include "content/templates/OnlineForms.h"
#include "content/templates/altered/Altereds.h"
#include "content/templates/characters/Characters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/characters/AlteredTraits/IAlteredState.h"
#include "game/characters/Skins/SkinToggler.h"
#include "game/characters/Traits/AttackedBehavior.h"
#include "game/characters/Traits/CameraBehavior.h"
#include "game/characters/Traits/CharacterStates.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/characters/Traits/RoroTimeBehavior.h"
#include "game/core/Common/SpRunner.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/CharactersRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Registries/LiveCharactersRegistry.h"
#include "game/online/Multiplayer/MpAcquireAlteredBehavior.h"
#include "game/online/Multiplayer/MpAgent.h"
#include "game/online/Multiplayer/MpAlteredState.h"
#include "game/online/Multiplayer/MpCharacterStates.h"
#include "game/online/Multiplayer/MpMachineState.h"
#include "game/online/Multiplayer/MpReleaseBehavior.h"
#include "game/online/Multiplayer/MpRunner.h"
#include "game/online/Multiplayer/MpSkinToggler.h"
#include "game/online/Multiplayer/MpSpawnable.h"
#include "game/online/Multiplayer/MpSpawnableHandler.h"
#include "game/online/Multiplayer/MpState.h"
#include "game/online/Multiplayer/MpSwitchState.h"
#include "game/online/Multiplayer/MpTVState.h"
#include "game/online/Multiplayer/NetworkTransform.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/world/Interactable/ISwitchState.h"
#include "game/world/Interactable/ITVState.h"
#include "game/world/Interactable/Switch.h"
#include "game/world/Interactable/TV.h"
#include "game/world/Level/SpSpawnable.h"
#include "game/world/Machines/IMachineState.h"
#include "game/world/Machines/Machine.h"
#include "tests/game/online/Multiplayer/MpStatePeers.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::GameObject;
using Multiplayer::NetworkedObject;
namespace Wire = Engine::Wire;

// Builds templates in their single-player and online forms and compares the wiring, then spawns
// online forms among joined peers and checks what each peer's copy does. The first fixture
// registers every template family before anything is built and parents all builds to one inactive
// holder, so references, flags and property indices can be read while nothing runs. The two
// fixtures further down work on live sessions instead: peers join, one of them spawns, and the
// copies are read by peer index once the session has had time to carry the change across.
class MpOnlineFormsTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Content::RegisterCharacterTemplates();
        Content::RegisterAlteredTemplates();
        Content::RegisterFloorObjectTemplates();
        // The last argument creates the holder inactive. Whatever is instantiated under it stays
        // inactive in the hierarchy, which is what keeps the builds dormant.
        _holder = GameObject::Create("Holder", nullptr, false);
    }

    // Built and left dormant: the checks read the wiring, nothing needs to run.
    GameObject* Build(const std::string& name) {
        GameObject* made = Engine::Templates::Instantiate(name, &_holder->transform());
        // A failed build is recorded here but does not stop the test, and the null is still
        // returned. The callers therefore assert on the pointers before they use them.
        EXPECT_NE(made, nullptr) << name;
        return made;
    }

    // The name of networked property `index` over all the object's behaviours, in their order.
    static std::string PropertyAt(const GameObject& object, size_t index) {
        // The index runs through the behaviours as if their properties were one list. With
        // behaviours of 2 and 3 properties, index 3 is past the first, becomes 3 - 2 = 1 and names
        // the second property of the second behaviour. The subtraction is reached only when the
        // index is at least the count, so the unsigned value cannot wrap.
        for (const Multiplayer::NetworkBehaviour* behaviour : object.GetComponents<Multiplayer::NetworkBehaviour>()) {
            if (index < behaviour->PropertyCount()) return behaviour->PropertyName(index);
            index -= behaviour->PropertyCount();
        }
        // An index past the last property gives an empty name, so a comparison with an expected
        // name fails instead of reading out of bounds.
        return "";
    }

private:
    GameObject* _holder = nullptr;
};

// Every online form: a networked object with a networked transform, its single-player runner's
// behaviours (in order) on an MpRunner, and MpSpawnable in place of the single-player marker.
TEST_F(MpOnlineFormsTest, EveryOnlineFormRunsOnItsHolderAndLeavesTheSessionWithItsFloor) {
    // The altered characters, the playable characters and the five floor objects go into one list,
    // so a single set of checks covers all of them. The position in this list is also the position
    // in the list of built pairs.
    std::vector<std::string> names = Content::AlteredTemplates();
    for (Types::CharacterName character : Content::PLAYABLE_CHARACTERS) {
        names.push_back(Content::CharacterTemplateName(character));
    }
    names.insert(names.end(), {Content::MACHINE_TEMPLATE, Content::TV_TEMPLATE, Content::SWITCH_TEMPLATE,
                               Content::VENDING_TEMPLATE, Content::BARREL_TEMPLATE});
    std::vector<std::pair<GameObject*, GameObject*>> built;
    // Each pair holds the offline form first and the online form second. All pairs are built
    // before the first check, so that one step of the engine settles every online form at once.
    for (const std::string& name : names) built.emplace_back(Build(name), Build(Content::OnlineTemplateName(name)));
    Step();  // the single-player parts the online forms retire go at the end of a frame
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        auto [offline, online] = built[i];
        // A fatal assertion leaves the whole test, not just this round of the loop, so the lines
        // below can dereference both pointers.
        ASSERT_TRUE(offline && online);
        EXPECT_EQ(online->GetComponent<Common::SpRunner>(), nullptr);
        EXPECT_EQ(online->GetComponent<Level::SpSpawnable>(), nullptr);
        EXPECT_NE(online->GetComponent<Multiplayer::NetworkTransform>(), nullptr);
        const auto* single = offline->GetComponent<Common::SpRunner>();
        const auto* runner = online->GetComponent<Multiplayer::MpRunner>();
        // Either both forms have a runner or neither has. This has to stop the test on a mismatch,
        // because the block below checks only the online runner and then reads the offline one.
        ASSERT_EQ(single != nullptr, runner != nullptr);
        if (runner) {
            EXPECT_EQ(runner->RunnerBehaviorsList.size(), single->Behaviors.size());
        }
        // The offline form decides what is expected: the online marker must be there exactly when
        // the single-player one was, so a marker too many fails just as a missing one does.
        const bool spawnable = offline->GetComponent<Level::SpSpawnable>() != nullptr;
        EXPECT_EQ(online->GetComponent<Multiplayer::MpSpawnable>() != nullptr, spawnable);
        if (spawnable) {
            EXPECT_EQ(online->GetComponent<Multiplayer::MpSpawnable>()->Handler.Get(),
                      online->GetComponent<Multiplayer::MpSpawnableHandler>());
            // Only this one bit is tested, since forms differ in the rest of their flags; the
            // altered characters, for instance, also carry GUARDED_AUTHORITY.
            EXPECT_TRUE(online->GetComponent<NetworkedObject>()->Flags & Wire::DESPAWN_BY_ID);
        }
    }
}

// Goes through every playable character and sets its two forms side by side. No frame is stepped
// here, so the expectations must already hold straight after the build.
TEST_F(MpOnlineFormsTest, PlayerCharactersOnlineCarryTheNetworkedStateInPlaceOfTheSinglePlayerOne) {
    for (Types::CharacterName character : Content::PLAYABLE_CHARACTERS) {
        const std::string name = Content::CharacterTemplateName(character);
        SCOPED_TRACE(name);
        GameObject* offline = Build(name);
        GameObject* online = Build(Content::OnlineTemplateName(name));
        ASSERT_TRUE(offline && online);

        EXPECT_EQ(offline->GetComponent<NetworkedObject>(), nullptr);
        EXPECT_NE(offline->GetComponent<Skins::SkinToggler>(), nullptr);
        EXPECT_EQ(online->GetComponent<Skins::SkinToggler>(), nullptr) << "online each copy shows its own skin";

        const auto states = online->GetComponents<Traits::IStateBehavior>();
        // Traits find the state through its interface, and a lookup for a single component returns
        // just one. A single-player state left beside the adapter could be the one found, so
        // exactly one is required.
        ASSERT_EQ(states.size(), 1u);
        // The cast yields null when the state found is of another type, which the assertion below
        // turns into a failure.
        auto* adapter = dynamic_cast<Multiplayer::MpStateBehavior*>(states[0]);
        ASSERT_NE(adapter, nullptr);
        ASSERT_EQ(adapter->State, online->GetComponent<Multiplayer::MpState>());
        // Stops the test before the two checks below read through the collider.
        ASSERT_NE(adapter->State->TriggerCollider, nullptr);
        EXPECT_TRUE(adapter->State->TriggerCollider->isTrigger());
        EXPECT_FALSE(adapter->State->TriggerCollider->enabled()) << "on only while downed";

        auto* toggler = online->GetComponent<Multiplayer::MpSkinToggler>();
        ASSERT_NE(toggler, nullptr);
        // The toggler and the adapter must point at the same state component; with two different
        // ones, the skin shown and the state the traits read could drift apart.
        EXPECT_EQ(toggler->State, adapter->State);
        EXPECT_EQ(toggler->Skins.size(), offline->GetComponent<Skins::SkinToggler>()->Skins.size());
        EXPECT_NE(online->GetComponent<Multiplayer::MpAcquireAlteredBehavior>(), nullptr);

        // Brought to its end, an online character lies downed for a teammate; offline it leaves the run.
        auto* attacked = online->GetComponent<Traits::AttackedBehavior>();
        ASSERT_NE(attacked, nullptr);
        EXPECT_TRUE(attacked->DownedEnabled);
        EXPECT_FALSE(offline->GetComponent<Traits::AttackedBehavior>()->DownedEnabled);
        const auto* time = online->GetComponent<Traits::RoroTimeBehavior>();
        // The time trait must be present for Roro and absent for everyone else. The next check
        // passes at once where it is absent and looks at the flag only for Roro.
        EXPECT_EQ(time != nullptr, character == Types::CharacterName::Roro);
        EXPECT_TRUE(!time || time->DownedEnabled);

        auto* networked = online->GetComponent<NetworkedObject>();
        ASSERT_NE(networked, nullptr);
        // Equality, not a bit test: these two flags and no others, so DESPAWN_BY_ID on a player
        // character would fail here.
        EXPECT_EQ(networked->Flags, Wire::DESPAWN_WHEN_AUTHORITY_LEAVES | Wire::PLAYER_CHARACTER);
        // StandingProperty is a bare index over the properties of all behaviours on the object, so
        // adding, removing or reordering networked properties ahead of it makes it point
        // elsewhere. Turning the index back into a name catches such a shift.
        EXPECT_EQ(PropertyAt(*online, networked->StandingProperty), "IsStanding");
    }
}

// Each case carries one predicate that is run on both forms. It must hold online and fail offline,
// which shows that it really tells the two apart.
TEST_F(MpOnlineFormsTest, TheFiveOwnStatesAreNetworkedOnline) {
    struct Case {
        Types::CharacterName character;
        // True when the component found through the character's own state interface is the
        // networked adapter and that adapter points at the networked state on the same object.
        std::function<bool(GameObject&)> online;
    };
    using Types::CharacterName;
    const Case cases[] = {
        {CharacterName::Ballie,
         [](GameObject& o) {
             // A dynamic_cast of a null pointer gives null, so an object without the interface
             // makes the predicate false rather than crashing. The four cases below work the same
             // way.
             auto* a = dynamic_cast<Multiplayer::MpBallStateBehavior*>(o.GetComponent<Traits::IBallStateBehavior>());
             return a && a->State == o.GetComponent<Multiplayer::MpBallState>();
         }},
        {CharacterName::Chordy,
         [](GameObject& o) {
             auto* a =
                 dynamic_cast<Multiplayer::MpChordyStateBehavior*>(o.GetComponent<Traits::IChordyStateBehavior>());
             return a && a->State == o.GetComponent<Multiplayer::MpChordyState>();
         }},
        {CharacterName::Razzy,
         [](GameObject& o) {
             auto* a = dynamic_cast<Multiplayer::MpRazzyStateBehavior*>(o.GetComponent<Traits::IRazzyStateBehavior>());
             return a && a->State == o.GetComponent<Multiplayer::MpRazzyState>();
         }},
        {CharacterName::Sam,
         [](GameObject& o) {
             auto* a = dynamic_cast<Multiplayer::MpSamStateBehavior*>(o.GetComponent<Traits::ISamStateBehavior>());
             return a && a->State == o.GetComponent<Multiplayer::MpSamState>();
         }},
        {CharacterName::Ssanik,
         [](GameObject& o) {
             auto* a =
                 dynamic_cast<Multiplayer::MpSsanikStateBehavior*>(o.GetComponent<Traits::ISsanikStateBehavior>());
             return a && a->State == o.GetComponent<Multiplayer::MpSsanikState>();
         }},
    };
    for (const Case& entry : cases) {
        const std::string name = Content::CharacterTemplateName(entry.character);
        GameObject* offline = Build(name);
        GameObject* online = Build(Content::OnlineTemplateName(name));
        ASSERT_TRUE(offline && online);
        EXPECT_TRUE(entry.online(*online)) << name;
        // Offline the interface leads to no networked adapter, so the cast gives null and the
        // predicate stops before it reads State.
        EXPECT_FALSE(entry.online(*offline)) << name;
    }
}

// For each altered character, the state behind the interface must be the networked adapter online
// and must not be offline. The online form must also have its agent component tied to its own
// navigation agent.
TEST_F(MpOnlineFormsTest, AlteredCharactersOnlineShareTheirStateAndMoveOnlyWhereHeld) {
    for (const std::string& name : Content::AlteredTemplates()) {
        SCOPED_TRACE(name);
        GameObject* offline = Build(name);
        GameObject* online = Build(Content::OnlineTemplateName(name));
        ASSERT_TRUE(offline && online);
        EXPECT_EQ(offline->GetComponent<NetworkedObject>(), nullptr);
        // Passes both for a state of another type and for no state at all, as the cast gives null
        // in either case.
        EXPECT_EQ(
            dynamic_cast<Multiplayer::MpAlteredStateBehavior*>(offline->GetComponent<AlteredTraits::IAlteredState>()),
            nullptr);

        const auto states = online->GetComponents<AlteredTraits::IAlteredState>();
        // As with the players, one state only, so that a lookup through the interface cannot find
        // a different one.
        ASSERT_EQ(states.size(), 1u);
        auto* adapter = dynamic_cast<Multiplayer::MpAlteredStateBehavior*>(states[0]);
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(adapter->State, online->GetComponent<Multiplayer::MpAlteredState>());
        auto* agent = online->GetComponent<Multiplayer::MpAgent>();
        ASSERT_NE(agent, nullptr);
        EXPECT_EQ(agent->Agent, online->GetComponent<Engine::NavMeshAgent>());
        EXPECT_NE(online->GetComponent<Multiplayer::MpReleaseBehavior>(), nullptr);
        ASSERT_NE(online->GetComponent<NetworkedObject>(), nullptr);
        // An exact match again. Unlike a player character, an altered character has neither
        // DESPAWN_WHEN_AUTHORITY_LEAVES nor PLAYER_CHARACTER set.
        EXPECT_EQ(online->GetComponent<NetworkedObject>()->Flags, Wire::GUARDED_AUTHORITY | Wire::DESPAWN_BY_ID);
    }
}

// These objects hold their state in a field of their own, so the test follows that reference
// instead of searching the components: an adapter that is present but not assigned to the field
// would still fail.
TEST_F(MpOnlineFormsTest, FloorObjectsOnlineHoldTheirNetworkedStates) {
    GameObject* machine = Build(Content::OnlineTemplateName(Content::MACHINE_TEMPLATE));
    GameObject* tv = Build(Content::OnlineTemplateName(Content::TV_TEMPLATE));
    GameObject* lights = Build(Content::OnlineTemplateName(Content::SWITCH_TEMPLATE));
    ASSERT_TRUE(machine && tv && lights);
    EXPECT_NE(dynamic_cast<Multiplayer::MpMachineStateBehavior*>(
                  machine->GetComponent<Machines::Machine>()->MachineState.Get()),
              nullptr);
    EXPECT_NE(dynamic_cast<Multiplayer::MpTVStateBehavior*>(tv->GetComponent<Interactable::TV>()->State.Get()),
              nullptr);
    EXPECT_NE(
        dynamic_cast<Multiplayer::MpSwitchStateBehavior*>(lights->GetComponent<Interactable::Switch>()->State.Get()),
        nullptr);
    for (GameObject* object : {machine, tv, lights}) {
        ASSERT_NE(object->GetComponent<NetworkedObject>(), nullptr) << object->name();
        // The despawn flag stands alone here, with no authority flag beside it.
        EXPECT_EQ(object->GetComponent<NetworkedObject>()->Flags, Wire::DESPAWN_BY_ID) << object->name();
    }
    // The offline machine is the counterexample: the same field must not hold the networked
    // adapter there.
    GameObject* offline = Build(Content::MACHINE_TEMPLATE);
    EXPECT_EQ(dynamic_cast<Multiplayer::MpMachineStateBehavior*>(
                  offline->GetComponent<Machines::Machine>()->MachineState.Get()),
              nullptr);
}

}  // namespace

namespace {

using MpTest::Copies;

// Spawns characters in a running session. The registries are put in place before any test joins
// peers or spawns, because the characters are later looked up through them by static calls, with
// no peer named.
class MpOnlineCharacterTest : public MpTest::PeersFixture {
protected:
    void SetUp() override {
        PeersFixture::SetUp();
        Content::RegisterCharacterTemplates();
        GameObject* registries = GameObject::Create("Registries");
        registries->AddComponent<Registries::CharactersRegistry>();
        registries->AddComponent<Registries::LiveCharactersRegistry>();
        registries->AddComponent<Registries::ControlledCharacterRegistry>();
    }
};

// Every peer has a copy of every character: only the copy of the peer that plays it is that peer's
// controlled character with a live camera.
TEST_F(MpOnlineCharacterTest, OnlyThePlayingPeersCopyIsControlledAndShowsItsCamera) {
    JoinPeers(2);
    const std::string name = Content::OnlineTemplateName(Content::CharacterTemplateName(Types::CharacterName::Rollie));
    // The first argument is the peer that spawns and so plays the character. The result is indexed
    // by peer: entry 0 is the player's own copy, entry 1 the other peer's copy of the same
    // character.
    Copies<Multiplayer::MpState> rollie = Spawn<Multiplayer::MpState>(0, name);
    ASSERT_TRUE(rollie[1]);
    // The registry and the cameras are read only after the session has had a few rounds to settle.
    Settle(3);
    EXPECT_EQ(Registries::ControlledCharacterRegistry::First(), &rollie[0]->gameObject());
    EXPECT_FALSE(Registries::ControlledCharacterRegistry::Contains(&rollie[1]->gameObject()));
    // Tells whether a camera in the list belongs to the given peer's copy. Both peers live in one
    // process and share that list, so ownership is settled by the camera behaviour above each
    // camera and the character it names as Parent. Cameras with no such behaviour are passed over.
    auto camera = [&](size_t peer) {
        for (Engine::Camera* c : Engine::Camera::allCameras()) {
            if (c->GetComponentInParent<Traits::CameraBehavior>() &&
                c->GetComponentInParent<Traits::CameraBehavior>()->Parent.Get() == &rollie[peer]->gameObject()) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(camera(0)) << "the player's own camera renders";
    EXPECT_FALSE(camera(1)) << "another peer's copy renders no camera";
    // Having a camera in the list is not enough: the main camera, too, must belong to the copy
    // that is played here.
    EXPECT_EQ(Engine::Camera::main()->GetComponentInParent<Traits::CameraBehavior>()->Parent.Get(),
              &rollie[0]->gameObject());
}

// A blow that takes the last hearts lands on the copy of the peer that runs the altered character,
// often not the player's own: the player is downed on every peer, for a teammate to revive, and no
// copy is switched off.
TEST_F(MpOnlineCharacterTest, ACharacterOutOfHeartsIsDownedOnEveryPeer) {
    JoinPeers(2);
    const std::string name = Content::OnlineTemplateName(Content::CharacterTemplateName(Types::CharacterName::Rollie));
    // A's own player stands on: a session whose players are all downed ends.
    Spawn<Multiplayer::MpState>(0, name, {4, 0, 0});
    // The second character is played by peer 1, so entry 1 is the copy its player controls and
    // entry 0 the one that has to follow over the session.
    Copies<Multiplayer::MpState> rollie = Spawn<Multiplayer::MpState>(1, name);
    ASSERT_TRUE(rollie[0] && rollie[1]);
    // The blow lands on the game that plays the character (B's); A's copy follows.
    Core::EventEmitter::EmitAttack(0, rollie[1]->gameObject().GetInstanceID(), Types::AttackType::Normal,
                                   Core::GameState::MAX_HEARTS);
    // The blow is raised for one copy only, so the other peer learns of it later. Polling with a
    // limit waits for both and fails if either never goes down.
    EXPECT_TRUE(Until([&] { return rollie[0]->IsDowned() && rollie[1]->IsDowned(); }, 100));
    for (size_t peer : {0u, 1u}) {
        EXPECT_TRUE(rollie[peer]->gameObject().activeSelf()) << "peer " << peer;
        // The tag has to change on the remote copy as well, not just on the one that was hit.
        EXPECT_TRUE(rollie[peer]->CompareTag("PlayerDowned")) << "peer " << peer;
    }
}

}  // namespace

namespace {

using MpTest::Copies;

// Needs only the floor object templates, registered after the session fixture is set up and before
// a test spawns one.
class MpOnlineFloorObjectsTest : public MpTest::PeersFixture {
protected:
    void SetUp() override {
        PeersFixture::SetUp();
        Content::RegisterFloorObjectTemplates();
    }
};

// A floor object spawned by one peer stands where it was put on every peer.
TEST_F(MpOnlineFloorObjectsTest, AnOnlineFloorObjectIsWhereItsSpawnerPutItOnEveryPeer) {
    JoinPeers(2);
    // The two horizontal values differ in size and sign, so a copy left at the origin, with its
    // axes swapped or with a sign lost, cannot match. Small whole numbers are exact in floating
    // point, so equality is a fair test.
    const Engine::Vector3 spot{3, 0, -2};
    Copies<Multiplayer::MpMachineStateBehavior> machine =
        Spawn<Multiplayer::MpMachineStateBehavior>(0, Content::OnlineTemplateName(Content::MACHINE_TEMPLATE), spot);
    // The other peer must have its copy before its position can be read.
    ASSERT_TRUE(machine[1]);
    Settle(3);
    EXPECT_EQ(machine[0]->transform().position(), spot);
    EXPECT_EQ(machine[1]->transform().position(), spot);
}

}  // namespace
