// A player character's networked state between peers: what its authority writes, what the others see
// and send, and which bus events each copy raises.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "game/core/Core/EventEmitter.h"
#include "game/online/Multiplayer/MpCharacterStates.h"
#include "game/online/Multiplayer/MpSkinToggler.h"
#include "game/online/Multiplayer/MpState.h"
#include "tests/game/online/Multiplayer/MpStatePeers.h"
#include "tests/support/BusRecorder.h"

namespace {

using Core::EventEmitter;
using MpTest::Copies;
using Multiplayer::MpState;
using Multiplayer::MpStateBehavior;
using Testing::BusRecorder;

// SetUp registers BuildCharacter under this name and SpawnCharacter asks for it by the same name,
// so the two meet only through this constant.
constexpr const char* CHARACTER = "TestMpCharacter";
// Valid skin numbers are therefore 0 to 2: the skin test picks 2, the last one, and the toggler
// test sends 7, which names none.
constexpr int SKINS = 3;

// A character's networked parts as the online templates wire them, without its model and traits.
void BuildCharacter(Engine::GameObject& root) {
    // The tag of a character on its feet. The downed test expects it to change to "PlayerDowned"
    // and to come back to this text.
    root.SetTag("Player");
    // Adapter and state are created and linked inside the builder, so they share one object and a
    // copy's adapter works on that copy's own state. The tests call the adapter; the state behind
    // it is what travels.
    auto* adapter = root.AddComponent<MpStateBehavior>();
    adapter->State = root.AddComponent<MpState>();
    auto* trigger = root.AddComponent<Engine::CapsuleCollider>(0.9f, 2.2f);
    trigger->SetIsTrigger(true);
    // Off at the start, so that the downed test can see it go on with the flag and off again.
    trigger->SetEnabled(false);
    adapter->State->TriggerCollider = trigger;
    root.AddComponent<Multiplayer::MpChordyStateBehavior>()->State = root.AddComponent<Multiplayer::MpChordyState>();
    root.AddComponent<Multiplayer::MpRazzyStateBehavior>()->State = root.AddComponent<Multiplayer::MpRazzyState>();
    root.AddComponent<Multiplayer::MpSamStateBehavior>()->State = root.AddComponent<Multiplayer::MpSamState>();
    root.AddComponent<Multiplayer::MpSsanikStateBehavior>()->State = root.AddComponent<Multiplayer::MpSsanikState>();
    root.AddComponent<Multiplayer::MpBallStateBehavior>()->State = root.AddComponent<Multiplayer::MpBallState>();
    auto* toggler = root.AddComponent<Multiplayer::MpSkinToggler>();
    toggler->State = adapter->State;
    // A skin's position in the vector is its number. Only skin 0 starts active, so a copy showing
    // skin 2 has really been switched.
    for (int i = 0; i < SKINS; ++i) {
        toggler->Skins.emplace_back(Engine::GameObject::Create("Skin" + std::to_string(i), &root.transform(), i == 0));
    }
    root.AddComponent<Multiplayer::NetworkedObject>()->Flags = Engine::Wire::DESPAWN_WHEN_AUTHORITY_LEAVES;
}

class MpCharacterStatesTest : public MpTest::PeersFixture {
protected:
    // Runs before each test, so the template is known by name before any peer joins or spawns it.
    void SetUp() override {
        PeersFixture::SetUp();
        Engine::Templates::RegisterSpawnable(CHARACTER, BuildCharacter);
    }

    // Peer 0 spawns the character: it is the character's authority.
    Copies<MpStateBehavior> SpawnCharacter() { return Spawn<MpStateBehavior>(0, CHARACTER); }

    // The copies of one character are separate objects in one process, so their instance ids tell
    // which copy raised an event.
    static int Id(Engine::Component* c) { return c->gameObject().GetInstanceID(); }
};

// Three peers are needed here: peer 0 holds authority, peer 1 makes the call, and peer 2 shows
// that the hearts go to the authority and are not spread to everyone.
TEST_F(MpCharacterStatesTest, HeartsFromAnotherPeerShowThereAtOnceAndReachTheAuthorityByItsCall) {
    JoinPeers(3);
    Copies<MpStateBehavior> c = SpawnCharacter();
    ASSERT_TRUE(c[2]);
    // The run's hearts start level with the 3 that each copy holds. The copies do not read this
    // number live: peer 2 still answers 3 below when it has dropped to 2.
    game->Hearts = 3;

    c[1]->SetHearts(2);
    EXPECT_EQ(c[1]->GetHearts(), 2) << "the caller's local hearts at once";
    EXPECT_EQ(c[0]->GetHearts(), 3) << "the body does not run on the caller";
    EXPECT_EQ(game->Hearts, 3);
    ASSERT_TRUE(Until([&] { return c[0]->GetHearts() == 2; }));
    EXPECT_EQ(game->Hearts, 2) << "the authority's run hearts";
    // The wait above ends as soon as the authority has the value. Time has to pass after that
    // before an unchanged peer 2 means anything.
    Settle();
    EXPECT_EQ(c[2]->GetHearts(), 3) << "a third peer's local hearts are its own";

    // The authority's own write changes its local hearts and the run's, and sends nothing.
    c[0]->SetHearts(1);
    EXPECT_EQ(c[0]->GetHearts(), 1);
    EXPECT_EQ(game->Hearts, 1);
    // Again time for a message that should not exist. Peer 1 then still has the 2 it wrote itself
    // while the authority has 1, so hearts are not evened out between copies.
    Settle();
    EXPECT_EQ(c[1]->GetHearts(), 2);
}

TEST_F(MpCharacterStatesTest, DownedFlagRetagsEveryCopyAndOnlyItsAuthorityRaisesTheUpdate) {
    JoinPeers(2);
    Copies<MpStateBehavior> c = SpawnCharacter();
    ASSERT_TRUE(c[1]);
    // Looks the collider up through the copy's own state, so the same check serves both peers.
    auto trigger = [&](size_t peer) { return c[peer]->State->TriggerCollider->enabled(); };
    // Listening starts after the spawn, so the counts of 1 and 2 below hold only what the two
    // changes of the flag raise.
    BusRecorder bus(EventEmitter::OnDownedUpdate);

    c[0]->SetIsDowned(true);
    // No frame has run since the setter, so the authority's write must update the run's flag and
    // raise the event before it returns.
    EXPECT_TRUE(game->IsDowned);
    EXPECT_EQ(bus.Names(), std::vector<std::string>{"OnDownedUpdate"});
    ASSERT_TRUE(Until([&] { return c[1]->GetIsDowned(); }));
    // The value reaching peer 1 is not yet the new tag and collider. One more frame lets both
    // copies act on it before they are compared.
    Frame();
    for (size_t peer : {0u, 1u}) {
        EXPECT_EQ(c[peer]->tag(), "PlayerDowned") << "peer " << peer;
        EXPECT_TRUE(trigger(peer)) << "peer " << peer;
    }
    EXPECT_EQ(bus.Entries().size(), 1u) << "raised once, by the authority";

    // From the other peer the flag goes to the authority and is not seen by the caller before it returns.
    c[1]->SetIsDowned(false);
    EXPECT_TRUE(c[1]->GetIsDowned());
    ASSERT_TRUE(Until([&] { return !c[1]->GetIsDowned(); }));
    Frame();
    EXPECT_FALSE(game->IsDowned);
    // One event for going down and one for getting up. The second is also raised just once,
    // although peer 1 asked for the change.
    EXPECT_EQ(bus.Entries().size(), 2u);
    for (size_t peer : {0u, 1u}) {
        EXPECT_EQ(c[peer]->tag(), "Player") << "peer " << peer;
        EXPECT_FALSE(trigger(peer)) << "peer " << peer;
    }
}

// The authority-only writes of the local fields, from a peer without authority: nothing changes,
// nothing is raised.
TEST_F(MpCharacterStatesTest, LocalFieldWritesWithoutAuthorityChangeAndRaiseNothing) {
    JoinPeers(2);
    Copies<MpStateBehavior> c = SpawnCharacter();
    ASSERT_TRUE(c[1]);
    MpStateBehavior& other = *c[1];
    // One row per setter: write calls it on peer 1's copy and unchanged tells whether the old
    // value still stands, in the copy and for some rows in the run as well. The lambdas capture by
    // reference, so the table must not outlive the test.
    struct Case {
        const char* name;
        std::function<void()> write;
        std::function<bool()> unchanged;
    };
    // Each row writes something other than the starting value, such as stamina 10 against 100, or
    // a write that got through would go unnoticed. The skin row only rules out 2, since the
    // authority may have published a skin of its own by then.
    const Case cases[] = {
        {"Stamina", [&] { other.SetStamina(10); }, [&] { return other.GetStamina() == 100.0f; }},
        {"State", [&] { other.SetState(Types::State::Machine); },
         [&] { return other.GetState() == Types::State::Play; }},
        {"CanInteract", [&] { other.SetCanInteract(true); }, [&] { return !other.GetCanInteract(); }},
        {"IsRunning", [&] { other.SetIsRunning(true); }, [&] { return !other.GetIsRunning(); }},
        {"IceCount", [&] { other.SetIceCount(2); }, [&] { return other.GetIceCount() == 0; }},
        {"InWater", [&] { other.SetInWater(true); }, [&] { return !other.GetInWater() && !game->PlayerInWater; }},
        {"EyesCount", [&] { other.SetEyesCount(2); }, [&] { return other.GetEyesCount() == 0 && game->EyeCount == 0; }},
        {"Skin", [&] { other.SetSkin(2); }, [&] { return other.GetSkin() != 2; }},
        {"Animation", [&] { other.SetHumanoidAnimationAction(Types::HumanoidAnimationAction::Run); },
         [&] { return other.GetHumanoidAnimationAction() == Types::HumanoidAnimationAction::Idle; }},
    };
    for (const Case& entry : cases) {
        // A new recorder for each row, so that a stray event is reported under the setter that
        // raised it.
        BusRecorder bus(EventEmitter::OnStateChange, EventEmitter::OnReach);
        entry.write();
        // A write forwarded to the authority would need some frames to come back, so checking at
        // once would prove nothing.
        Settle(5);
        EXPECT_TRUE(entry.unchanged()) << entry.name;
        EXPECT_TRUE(bus.Entries().empty()) << entry.name;
    }
    EXPECT_FALSE(other.HasAccess());
    EXPECT_TRUE(c[0]->HasAccess());

    // The same writes on the authority take effect and raise their events.
    BusRecorder bus(EventEmitter::OnStateChange, EventEmitter::OnReach);
    c[0]->SetState(Types::State::Machine);
    c[0]->SetCanInteract(true);
    EXPECT_EQ(c[0]->GetState(), Types::State::Machine);
    EXPECT_TRUE(c[0]->GetCanInteract());
    // Comparing the whole list checks number and order too: one event for each write, in call
    // order. No frame runs in between, so they are raised inside the setters.
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnStateChange(Machine)", "OnReach(true)"}));
}

TEST_F(MpCharacterStatesTest, TheBusStateAndTheRunToggleReachOnlyTheAuthoritysFields) {
    JoinPeers(2);
    Copies<MpStateBehavior> c = SpawnCharacter();
    ASSERT_TRUE(c[1]);
    // The emitter is static and serves both peers, so either copy could take these events. The
    // checks follow without a frame, so the authority's copy has to take them during the emit.
    EventEmitter::EmitStateChange(Types::State::Revive);
    EventEmitter::EmitToggleRun();
    EXPECT_EQ(c[0]->GetState(), Types::State::Revive);
    EXPECT_TRUE(c[0]->GetIsRunning());
    EXPECT_EQ(c[1]->GetState(), Types::State::Play);
    EXPECT_FALSE(c[1]->GetIsRunning());

    c[0]->SetStamina(42);
    // The run's stamina is given a frame to follow, so it need not change within the setter.
    Frame();
    EXPECT_EQ(game->Stamina, 42.0f) << "the authority shows its character's stamina";
}

TEST_F(MpCharacterStatesTest, SkinIsPublishedByTheAuthorityAndShownOnceEverywhere) {
    // Before spawning the adapter answers 0 and nothing is shown yet.
    Engine::GameObject* loose = Engine::Templates::Instantiate(CHARACTER);
    // The 0 stands for a character that has not spawned. Once spawned with nothing published the
    // answer is -1, which the toggler test below relies on.
    EXPECT_EQ(loose->GetComponent<MpStateBehavior>()->GetSkin(), 0);
    EXPECT_FALSE(loose->GetComponent<MpStateBehavior>()->GetIsDowned());
    Engine::Destroy(loose);

    JoinPeers(2);
    // Has to be set before the spawn: the authority's choice is taken once, and the later change
    // to 1 is ignored.
    game->CurrentSkin = 2;
    Copies<MpStateBehavior> c = SpawnCharacter();
    ASSERT_TRUE(c[1]);
    auto toggler = [&](size_t peer) { return c[peer]->GetComponent<Multiplayer::MpSkinToggler>(); };
    // Lists the active flags in skin order, so a comparison shows both that the right skin is on
    // and that the others are off.
    auto shown = [&](size_t peer) {
        std::vector<bool> active;
        for (const auto& skin : toggler(peer)->Skins) active.push_back(skin->activeSelf());
        return active;
    };
    // Peer 1 is the one to wait for, because it can show the skin only after the authority's
    // number has arrived.
    ASSERT_TRUE(Until([&] { return toggler(1)->SkinSet(); }));
    EXPECT_EQ(c[0]->GetSkin(), 2);
    EXPECT_EQ(c[1]->GetSkin(), 2);
    const std::vector<bool> third = {false, false, true};
    EXPECT_EQ(shown(0), third);
    EXPECT_EQ(shown(1), third);

    // Applied once: a later choice of the local player changes no copy.
    game->CurrentSkin = 1;
    Settle(5);
    EXPECT_EQ(shown(0), third);
    EXPECT_EQ(shown(1), third);
}

TEST_F(MpCharacterStatesTest, RemoteSkinTogglerWaitsForTheAuthoritysSkin) {
    JoinPeers(2);
    // A character whose authority does not publish: its togglers are off, the remote one is turned on.
    Engine::Templates::RegisterSpawnable("TestMpCharacterMute", [](Engine::GameObject& root) {
        BuildCharacter(root);
        // Peers build their copies from this template, so the toggler starts off on both. With it
        // off on the authority, the player's choice is not published.
        root.GetComponent<Multiplayer::MpSkinToggler>()->SetEnabled(false);
    });
    Copies<MpStateBehavior> c = Spawn<MpStateBehavior>(0, "TestMpCharacterMute");
    ASSERT_TRUE(c[1]);
    auto* remote = c[1]->GetComponent<Multiplayer::MpSkinToggler>();
    remote->SetEnabled(true);
    Settle(10);
    EXPECT_EQ(c[1]->GetSkin(), -1) << "spawned, and nothing published yet";
    EXPECT_FALSE(remote->SkinSet());

    // A skin number naming no skin object (another peer's value) shows the plain look.
    c[0]->SetSkin(7);
    // The error is logged when peer 1's toggler applies the number, which takes frames, so it is
    // announced before the wait begins. The 3 in the text is the number of skins.
    ExpectLogError("skin 7 of 3");
    ASSERT_TRUE(Until([&] { return remote->SkinSet(); }));
    EXPECT_TRUE(remote->Skins[0]->activeSelf());
    EXPECT_FALSE(remote->Skins[1]->activeSelf());
    EXPECT_FALSE(remote->Skins[2]->activeSelf());
}

// Which copies raise a character's bus event when its authority changes the value, to true and back.
TEST_F(MpCharacterStatesTest, AbilityCallbacksRaiseTheirCharacterEventsOnTheRightPeers) {
    JoinPeers(2);
    Copies<MpStateBehavior> c = SpawnCharacter();
    ASSERT_TRUE(c[1]);
    // The remote copy raises the event in each row; onAuthority says whether the authority's own
    // copy raises it as well.
    struct Case {
        const char* event;
        std::function<void(bool)> write;  // on the authority's copy
        bool onAuthority;
    };
    Engine::GameObject& owner = c[0]->gameObject();
    const Case cases[] = {
        {"OnChordyPlaying", [&](bool v) { owner.GetComponent<Multiplayer::MpChordyStateBehavior>()->SetIsPlaying(v); },
         false},
        {"OnRazzyHiding", [&](bool v) { owner.GetComponent<Multiplayer::MpRazzyStateBehavior>()->SetIsHiding(v); },
         false},
        {"OnSamHeartsUpdate",
         [&](bool v) { owner.GetComponent<Multiplayer::MpSamStateBehavior>()->SetHearts(v ? 2 : 0); }, false},
        {"OnSsanikLeftLegMoving",
         [&](bool v) { owner.GetComponent<Multiplayer::MpSsanikStateBehavior>()->SetIsLeftLegMoving(v); }, true},
        {"OnSsanikRightLegMoving",
         [&](bool v) { owner.GetComponent<Multiplayer::MpSsanikStateBehavior>()->SetIsRightLegMoving(v); }, true},
    };
    // The events carry the id of the object that raised them, so these two texts separate the
    // authority's entries from the remote copy's.
    const std::string mine = std::to_string(Id(c[0]));
    const std::string theirs = std::to_string(Id(c[1]));
    for (const Case& entry : cases) {
        BusRecorder bus(EventEmitter::OnChordyPlaying, EventEmitter::OnRazzyHiding, EventEmitter::OnSamHeartsUpdate,
                        EventEmitter::OnSsanikLeftLegMoving, EventEmitter::OnSsanikRightLegMoving);
        entry.write(true);
        // Keeps the two writes apart. Without it the value could be back where it started before
        // peer 1 had seen it change, and no event would follow.
        Settle(5);
        entry.write(false);
        Settle(5);
        std::vector<std::string> expected;
        // One round for the change to true and one for the change back. A leg event therefore
        // expects four entries, two from each copy, and the other events two, both from the remote
        // copy.
        for (int i = 0; i < 2; ++i) {
            if (entry.onAuthority) expected.push_back(std::string(entry.event) + "(" + mine + ")");
            expected.push_back(std::string(entry.event) + "(" + theirs + ")");
        }
        std::vector<std::string> texts = bus.Texts();
        // Which copy raises first is not part of the test, so both lists are sorted before they
        // are compared.
        std::sort(texts.begin(), texts.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(texts, expected) << entry.event;
    }

    // The per-character writes are the authority's only.
    Engine::GameObject& other = c[1]->gameObject();
    other.GetComponent<Multiplayer::MpBallStateBehavior>()->SetBallAnimationAction(Types::BallAnimationAction::Roll);
    other.GetComponent<Multiplayer::MpChordyStateBehavior>()->SetIsPlaying(true);
    Settle(5);
    EXPECT_EQ(owner.GetComponent<Multiplayer::MpBallStateBehavior>()->GetBallAnimationAction(),
              Types::BallAnimationAction::Idle);
    EXPECT_FALSE(owner.GetComponent<Multiplayer::MpChordyStateBehavior>()->GetIsPlaying());
    // The same value written by the authority does arrive, so the refusal above was not just a
    // value that fails to travel.
    owner.GetComponent<Multiplayer::MpBallStateBehavior>()->SetBallAnimationAction(Types::BallAnimationAction::Roll);
    ASSERT_TRUE(Until([&] {
        return other.GetComponent<Multiplayer::MpBallStateBehavior>()->GetBallAnimationAction() ==
               Types::BallAnimationAction::Roll;
    }));
}

}  // namespace
