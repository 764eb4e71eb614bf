// Revive and session exit between peers of one process, each with its own session runner, against a
// session server on loopback polled between frames: each peer spawns its rider (a player character
// with a stand-in networked state, the revive and the exit behaviours) and sees the other's.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "content/templates/OnlineForms.h"
#include "content/templates/characters/Characters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/Multiplayer/MpExitBehavior.h"
#include "game/online/Multiplayer/MpReviveBehavior.h"
#include "game/online/Multiplayer/MpState.h"
#include "game/online/Multiplayer/NetworkBehaviour.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/online/Multiplayer/SessionRunner.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/game/online/Multiplayer/LoopbackSession.h"
#include "tests/support/BusRecorder.h"

namespace {

using Engine::GameObject;
using Multiplayer::MpExitBehavior;
using Multiplayer::MpReviveBehavior;
using Multiplayer::NetworkedObject;
using Multiplayer::SessionRunner;
using Types::CharacterName;

// The rider's shared hearts and downed flag, as the networked character state keeps them: written
// by the character's peer, seen by all, the tag following the flag on every peer.
class MpRiderProbe : public Multiplayer::NetworkBehaviour {
public:
    // Both defaults describe a standing rider: three hearts and not downed. Only the downed flag
    // has a change callback, so a tag check is how the tests tell that a downed or standing flag
    // has reached a given peer's copy. Hearts change without any such visible effect.
    MpRiderProbe() {
        _hearts = DeclareProperty("Hearts", int32_t{3});
        _downed = DeclareProperty("IsDowned", false, [this] {
            gameObject().SetTag(IsDowned() ? MpReviveBehavior::DOWNED_TAG : MpReviveBehavior::STANDING_TAG);
        });
    }
    int Hearts() const { return GetInt(_hearts); }
    bool IsDowned() const { return GetBool(_downed); }
    void SetHearts(int hearts) { Set(_hearts, int32_t{hearts}); }
    void SetDowned(bool downed) { Set(_downed, downed); }

private:
    Property _hearts, _downed;
};

// The character state the behaviours see, over the probe.
class RiderState : public Traits::IStateBehavior {
public:
    // BuildRider must set this before anything calls the state, because the access, hearts and
    // downed accessors dereference it without a null check.
    MpRiderProbe* probe = nullptr;
    int canInteractChanges = 0;
    // A plain member, not a networked property: each peer's copy of a rider holds its own value,
    // so a test has to read it from the copy on the peer it means.
    bool canInteract = false;

    // Access follows the networked authority, so of the copies of one rider only the one on the
    // holding peer reports true.
    bool HasAccess() const override { return probe->HasStateAuthority(); }
    Types::State GetState() const override { return Types::State::Play; }
    void SetState(Types::State) override {}
    float GetStamina() const override { return 0; }
    void SetStamina(float) override {}
    bool GetIsRunning() const override { return false; }
    void SetIsRunning(bool) override {}
    int GetHearts() const override { return probe->Hearts(); }
    void SetHearts(int hearts) override { probe->SetHearts(hearts); }
    Types::HumanoidAnimationAction GetHumanoidAnimationAction() const override { return {}; }
    void SetHumanoidAnimationAction(Types::HumanoidAnimationAction) override {}
    int GetIceCount() const override { return 0; }
    void SetIceCount(int) override {}
    bool GetInWater() const override { return false; }
    void SetInWater(bool) override {}
    int GetSlowDebuffActive() const override { return 0; }
    void SetSlowDebuffActive(int) override {}
    int GetHorseMilkActive() const override { return 0; }
    void SetHorseMilkActive(int) override {}
    bool GetCanInteract() const override { return canInteract; }
    // Counts each call, including one that writes the value already held.
    void SetCanInteract(bool value) override {
        canInteract = value;
        ++canInteractChanges;
    }
    int GetEyesCount() const override { return 0; }
    void SetEyesCount(int) override {}
    bool GetIsDowned() const override { return probe->IsDowned(); }
    void SetIsDowned(bool value) override { probe->SetDowned(value); }
    int GetSkin() const override { return 0; }
    void SetSkin(int) override {}
};

// Registered as the "rider" template, so it builds the owner's rider and the copies on the other
// peers alike. The revive behaviour and the probe are joined through RiderState: a heart or downed
// change made through StateBehavior ends up in the probe's networked properties. The networked
// object is added last, when those links are in place.
void BuildRider(GameObject& root) {
    root.SetTag(MpReviveBehavior::STANDING_TAG);
    auto* probe = root.AddComponent<MpRiderProbe>();
    auto* revive = root.AddComponent<MpReviveBehavior>();
    root.AddComponent<MpExitBehavior>();
    auto* state = root.AddComponent<RiderState>();
    state->probe = probe;
    revive->StateBehavior = state;
    root.AddComponent<NetworkedObject>();
}

// One player of the session. The shutdown listener made in AddPeer keeps a reference to this
// struct, so a Peer must stay at one address for as long as its subscription lives.
struct Peer {
    SessionRunner* runner = nullptr;
    // Tests false once the rider is gone, as after the peer has left the session. Down relies on
    // that, while Probe, Revive and Seen dereference it and need a living rider.
    Engine::Ref<NetworkedObject> rider;  // its own
    std::vector<Engine::Subscription> listening;
    int shutdowns = 0;
};

class MpReviveAndExitTest : public MpTest::LoopbackSession<Testing::ProfileFixture> {
protected:
    // The base fixture is set up first. The one GameState made here serves every peer of the
    // process, so the character, Roro time and exit reason that a test sets or reads through
    // Game() are shared, not kept per peer.
    void SetUp() override {
        LoopbackSession::SetUp();
        GameObject::Create("GameState")->AddComponent<Core::GameState>();
        Engine::Templates::RegisterSpawnable("rider", BuildRider);
    }

    // A peer in the session with its rider spawned at `at`, seen by every peer so far.
    Peer& AddPeer(const std::string& name, Engine::Vector3 at) {
        // The deque keeps references to its elements valid when more are appended. With a vector,
        // adding peer B could move peer A and leave both the test's reference and the shutdown
        // listener dangling.
        Peer& peer = _peers.emplace_back();
        GameObject* root = GameObject::Create(name);
        peer.runner = AddRunner(*root);
        // Subscribed before the session starts, so a shutdown during the start is counted too.
        peer.listening.push_back(peer.runner->OnShutdown.Subscribe([&peer](auto) { ++peer.shutdowns; }));
        Engine::SessionStartArgs args;
        // The fixed name is what brings the peers of one test together in the same session.
        args.sessionName = "riders";
        EXPECT_TRUE(peer.runner->StartSession(args));
        EXPECT_TRUE(Until([&] { return peer.runner->IsRunning(); }));
        peer.rider = peer.runner->Spawn("rider", at);
        // Waits until the new rider has spawned and each peer added so far, the new one included,
        // can find it by id. It does not wait for the reverse: after B is added, A is known to see
        // B's rider, but B's view of A's rider was not checked here.
        EXPECT_TRUE(Until([&] {
            for (Peer& other : _peers) {
                if (!peer.rider || !peer.rider->HasSpawned() || !other.runner->Find(peer.rider->Id())) return false;
            }
            return true;
        }));
        return peer;
    }

    // `whose` rider as `viewer` sees it.
    static GameObject& Seen(const Peer& viewer, const Peer& whose) {
        // The viewer must already know the rider: the result of Find is dereferenced at once. The
        // object returned is the viewer's own copy, so a change to its transform or tag is made on
        // that copy.
        return viewer.runner->Find(whose.rider->Id())->gameObject();
    }
    static MpRiderProbe& Probe(const Peer& peer) { return *peer.rider->Behaviour<MpRiderProbe>(); }
    static MpReviveBehavior& Revive(const Peer& peer) { return *peer.rider->Behaviour<MpReviveBehavior>(); }

    // `downed` goes down with `hearts` left, as its peer's traits put it; every peer sees it.
    bool Down(Peer& downed, int hearts) {
        // Hearts are written before the flag, so whatever reacts to the flag on the owning peer
        // already finds the new count. The result is false when the wait runs out. A peer that
        // cannot find the rider does not hold the wait up.
        Probe(downed).SetHearts(hearts);
        Probe(downed).SetDowned(true);
        return Until([&] {
            for (Peer& other : _peers) {
                // A peer that has left the session (every player downed) sees nobody any more.
                NetworkedObject* seen = downed.rider ? other.runner->Find(downed.rider->Id()) : nullptr;
                if (seen && !seen->gameObject().CompareTag(MpReviveBehavior::DOWNED_TAG)) return false;
            }
            return true;
        });
    }
    // `rescuer`'s player has `downed` in reach and presses Interact.
    void Press(Peer& rescuer, Peer& downed) {
        // Puts the downed player in reach by hand instead of moving the riders together. The
        // Interact event goes out on the bus of the whole process and names no peer, so these two
        // fields are what make this rider the rescuer.
        Revive(rescuer).HasDownedPlayer = true;
        Revive(rescuer).DownedPlayer = &Seen(rescuer, downed);
        Core::EventEmitter::EmitInteract();
    }
    static Core::GameState& Game() { return *Core::GameState::Current(); }

    std::deque<Peer> _peers;
};

}  // namespace

// One heart is added to the count floored at zero, so 0 gives 1 and -2 also gives 1, not -1.
// Playing as Roro, the hearts stay at 0 and the time goes from 10 to 10 + RORO_TIME_SMALL instead.
// The rider that was never downed keeps its 2 hearts.
TEST_F(MpReviveAndExitTest, AReviveLeavesOneHeartCountedFromZeroOrGivesRoroTime) {
    struct Case {
        const char* what;
        CharacterName character;
        int hearts;
        bool downed;
        int heartsAfter;
        float roroTimeGained;
    };
    const Case cases[] = {
        {"downed at zero hearts", CharacterName::Rollie, 0, true, 1, 0},
        {"a last hit below zero counts as zero", CharacterName::Rollie, -2, true, 1, 0},
        {"hearts left: nothing", CharacterName::Rollie, 2, false, 2, 0},
        {"Roro gains time", CharacterName::Roro, 0, true, 0, Attributes::CharactersAttributes::RORO_TIME_SMALL},
    };
    Peer& a = AddPeer("A", {0, 0, 0});
    Peer& b = AddPeer("B", {1, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game().Character = c.character;
        Game().RoroTime = 10;
        // Needed for the row that is not downed, which skips Down and would otherwise keep the
        // hearts of the row before it.
        Probe(a).SetHearts(c.hearts);
        if (c.downed) {
            ASSERT_TRUE(Down(a, c.hearts));
        }
        // Created after the rider went down, so that only heart updates caused by the revive are
        // counted.
        Testing::BusRecorder hearts(Core::EventEmitter::OnHeartsUpdate);
        Press(b, a);
        // The result is not asserted here: when the wait fails, the expectations below say which
        // part did not happen.
        Until([&] { return !Probe(a).IsDowned() && Seen(b, a).CompareTag(MpReviveBehavior::STANDING_TAG); }, 200);
        EXPECT_FALSE(Probe(a).IsDowned());
        EXPECT_TRUE(Seen(b, a).CompareTag(MpReviveBehavior::STANDING_TAG)) << "standing on every peer";
        EXPECT_EQ(Probe(a).Hearts(), c.heartsAfter);
        EXPECT_FLOAT_EQ(Game().RoroTime, 10 + c.roroTimeGained);
        EXPECT_EQ(hearts.Entries().size(), c.downed && c.character != CharacterName::Roro ? 1u : 0u);
        // The next test takes 50 frames for a second and three seconds for the cooldown, so 200
        // frames, four seconds, leave the next row a fresh one.
        for (int i = 0; i < 200; ++i) Frame();  // the cooldown runs out
    }
}

TEST_F(MpReviveAndExitTest, TheReachEndsWhenTheTeammateStandsSoRoroGainsTimeOnce) {
    Peer& a = AddPeer("A", {0, 0, 0});
    Peer& b = AddPeer("B", {1, 0, 0});
    Game().Character = CharacterName::Roro;
    Game().RoroTime = 10;
    ASSERT_TRUE(Down(a, 0));
    Press(b, a);
    ASSERT_TRUE(Until([&] { return Seen(b, a).CompareTag(MpReviveBehavior::STANDING_TAG); }));
    // The tag has just changed on B's copy of A. One more frame lets B's revive behaviour notice
    // it and drop the reach.
    Frame();
    EXPECT_FALSE(Revive(b).HasDownedPlayer);
    EXPECT_FALSE(b.rider->gameObject().GetComponent<RiderState>()->canInteract) << "Interact is no longer offered";
    // HasDownedPlayer is not set again, unlike in Press, so these five events find nobody in
    // reach. The frames after them give a wrongly sent revive time to arrive before the time is
    // compared.
    for (int i = 0; i < 5; ++i) Core::EventEmitter::EmitInteract();
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FLOAT_EQ(Game().RoroTime, 10 + Attributes::CharactersAttributes::RORO_TIME_SMALL);
}

TEST_F(MpReviveAndExitTest, OnlyAStandingTeammateInRangeRevives) {
    struct Case {
        const char* what;
        Engine::Vector3 rescuerAt;
        bool rescuerDowned;
        bool revived;
    };
    const Case cases[] = {
        {"in range", {2, 0, 0}, false, true},
        {"too far", {20, 0, 0}, false, false},
        {"downed itself", {1, 0, 0}, true, false},
    };
    Peer& a = AddPeer("A", {0, 0, 0});
    Peer& b = AddPeer("B", {1, 0, 0});
    // A third player who stays standing. Without it the "downed itself" row, with both A and B
    // down, would leave every player downed, and the exit behaviour would end the session.
    Peer& c3 = AddPeer("C", {5, 5, 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Down(a, 0));
        // Undoes the row that downed the rescuer, since the riders are kept from row to row.
        Probe(b).SetDowned(false);
        if (c.rescuerDowned) {
            ASSERT_TRUE(Down(b, 0));
        }
        // Where the downed player's peer sees the rescuer.
        Seen(a, b).transform().SetPosition(c.rescuerAt);
        Press(b, a);
        // A refused revive produces nothing to wait for, so each row runs a fixed number of frames
        // and then looks at the flag.
        for (int i = 0; i < 30; ++i) Frame();
        EXPECT_EQ(!Probe(a).IsDowned(), c.revived);
    }
    // The downed player's own press, and a revive sent by the downed player's peer itself, do nothing.
    Probe(b).SetDowned(false);
    ASSERT_TRUE(Down(a, 0));
    // The call itself returns true although the player stays downed, so its result must not be
    // read as "revived".
    EXPECT_TRUE(Revive(a).RpcRevive());
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(Probe(a).IsDowned());
    (void)c3;
}

TEST_F(MpReviveAndExitTest, PressesWithinTheCooldownReviveEachTimeButCountOnce) {
    Peer& a = AddPeer("A", {0, 0, 0});
    Peer& b = AddPeer("B", {1, 0, 0});
    Game().Character = CharacterName::Rollie;
    // The counter is reached through static calls and not through a peer, so it is set to a known
    // start.
    Core::CountersController::Set(Types::Counter::Revive, 0);
    // Both rounds stand the player up again, but the second falls within the cooldown of the
    // first, so two revives leave the counter at 1.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Down(a, 0));
        Press(b, a);
        ASSERT_TRUE(Until([&] { return !Probe(a).IsDowned(); }, 100));
    }
    EXPECT_EQ(Core::CountersController::Get(Types::Counter::Revive), 1);
    ASSERT_TRUE(Down(a, 0));
    // 3 * 50 + 5 is 155 frames, 3.1 seconds at 50 frames a second: just past the cooldown. They
    // run after A is down and before the press, so the wait for Down only adds to the margin.
    for (int i = 0; i < 3 * 50 + 5; ++i) Frame();
    Press(b, a);
    ASSERT_TRUE(Until([&] { return !Probe(a).IsDowned(); }, 100));
    EXPECT_EQ(Core::CountersController::Get(Types::Counter::Revive), 2) << "after three seconds it counts again";
}

TEST_F(MpReviveAndExitTest, WhenEveryPlayerIsDownedEveryPeerLeavesAsFailedOnce) {
    Peer& a = AddPeer("A", {0, 0, 0});
    Peer& b = AddPeer("B", {1, 0, 0});
    GameObject* hud = GameObject::Create("Hud");
    const Engine::Ref<GameObject> hudAlive(hud);  // taken while it lives: the exit destroys it
    // Only A's exit is given the Hud, so its destruction shows that A's own exit ran through its
    // list.
    a.rider->Behaviour<MpExitBehavior>()->ObjectsToDestroy = {hud};
    // Both peers emit on the same bus, so the counts below are sums: two exits mean one from each
    // peer.
    Testing::BusRecorder exits(Core::EventEmitter::OnSessionExit);
    Testing::BusRecorder states(Core::EventEmitter::OnStateChange);
    ASSERT_TRUE(Down(a, 0));
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(exits.Entries().size(), 0u) << "one player stands: the session goes on";
    EXPECT_EQ(Game().MpExitReason, Types::MpExitReason::None);

    ASSERT_TRUE(Down(b, 0));
    ASSERT_TRUE(Until([&] { return exits.Entries().size() == 2; }, 100));
    EXPECT_EQ(Game().MpExitReason, Types::MpExitReason::Fail);
    EXPECT_TRUE(Until([&] { return a.shutdowns == 1 && b.shutdowns == 1; }, 200)) << "each peer shut its runner down";
    // Passes when the object is gone or its destruction is under way, because the two need not
    // fall in the same frame.
    EXPECT_FALSE(hudAlive.IsAlive() && !hudAlive.Get()->IsDestroying());
    for (const auto& entry : states.Entries()) EXPECT_EQ(entry.args.at(0), "Loading");
    EXPECT_EQ(states.Entries().size(), 2u) << "Loading once on each peer";
    for (int i = 0; i < 50; ++i) Frame();
    EXPECT_EQ(exits.Entries().size(), 2u) << "once each, also after the runner's shutdown";
}

TEST_F(MpReviveAndExitTest, ALonePlayerDownedLeavesAndASessionWithoutCharactersNeverCountsAsAllDowned) {
    // A session of its own holding one networked object with the exit behaviour but no character
    // state: nobody there can be downed, so nobody is "all downed".
    Engine::Templates::RegisterSpawnable("watcher", [](GameObject& root) {
        root.AddComponent<MpExitBehavior>();
        root.AddComponent<NetworkedObject>();
    });
    GameObject* watching = GameObject::Create("W");
    auto* runner = AddRunner(*watching);
    Engine::SessionStartArgs args;
    args.sessionName = "watchers";
    ASSERT_TRUE(runner->StartSession(args));
    ASSERT_TRUE(Until([&] { return runner->IsRunning(); }));
    Engine::Ref<NetworkedObject> watcher = runner->Spawn("watcher", {});
    ASSERT_TRUE(Until([&] { return watcher && watcher->HasSpawned(); }));
    Testing::BusRecorder exits(Core::EventEmitter::OnSessionExit);
    // Time enough for a wrong exit to show. An "every player is downed" check that held for an
    // empty set of players would end this session here.
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_TRUE(watcher) << "left the session";
    EXPECT_FALSE(watcher->Behaviour<MpExitBehavior>()->AllPlayersDowned());
    EXPECT_EQ(exits.Entries().size(), 0u);

    // AddPeer joins "riders", not "watchers", so the lone rider is the whole of its session, and
    // downing it downs everyone there.
    Peer& a = AddPeer("A", {0, 0, 0});
    ASSERT_TRUE(Down(a, 0));
    ASSERT_TRUE(Until([&] { return exits.Entries().size() == 1; }, 100));
    EXPECT_EQ(Game().MpExitReason, Types::MpExitReason::Fail);
    EXPECT_TRUE(watcher && runner->IsRunning()) << "the other session goes on";
}

// Every online player character carries the revive, over its own networked state, and the exit; the
// offline form carries neither.
class MpRiderPartsTest : public Testing::EngineFixture {};

TEST_F(MpRiderPartsTest, EveryOnlineCharacterCarriesTheReviveOverItsStateAndTheExit) {
    Content::RegisterCharacterTemplates();
    // Created inactive, so the characters instantiated below it do not become active in the
    // hierarchy. The test needs only their components and links, with no runner or session.
    GameObject* holder = GameObject::Create("Holder", nullptr, false);
    for (CharacterName character : {CharacterName::Rollie, CharacterName::Roro, CharacterName::Ballie}) {
        SCOPED_TRACE(std::string(Engine::ToString(character)));
        const std::string name = Content::CharacterTemplateName(character);
        GameObject* offline = Engine::Templates::Instantiate(name, &holder->transform());
        GameObject* online = Engine::Templates::Instantiate(Content::OnlineTemplateName(name), &holder->transform());
        ASSERT_TRUE(offline && online);
        EXPECT_EQ(offline->GetComponent<MpReviveBehavior>(), nullptr);
        EXPECT_EQ(offline->GetComponent<MpExitBehavior>(), nullptr);
        auto* revive = online->GetComponent<MpReviveBehavior>();
        ASSERT_NE(revive, nullptr);
        // Checked before the comparison below, which would also hold if both sides were null.
        EXPECT_NE(revive->StateBehavior.Get(), nullptr);
        EXPECT_EQ(revive->StateBehavior.Get(), online->GetComponent<Multiplayer::MpStateBehavior>());
        EXPECT_NE(online->GetComponent<MpExitBehavior>(), nullptr);
    }
}
