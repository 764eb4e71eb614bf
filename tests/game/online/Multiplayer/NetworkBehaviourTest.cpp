// Networked behaviours between two peers of one process, each with its own session runner, against
// a session server on loopback that the test polls between frames.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/online/Multiplayer/NetworkBehaviour.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/online/Multiplayer/SessionRunner.h"
#include "tests/game/online/Multiplayer/LoopbackSession.h"

namespace {

using Engine::GameObject;
using Engine::Wire::ShutdownReason;
using Multiplayer::NetworkBehaviour;
using Multiplayer::NetworkedObject;
using Multiplayer::SessionRunner;

// A lamp with a count: one property with a change callback, one without, one remote call.
class MpProbe : public NetworkBehaviour {
public:
    // The handles returned here are what the accessors below pass back to the base class. The
    // remote call's body writes through Set like anything else, so the sum only lands where the
    // body runs on the peer holding state authority; elsewhere Set would refuse it.
    MpProbe() {
        // The change callback is given no value and reads IsOn() back, so renders holds what the
        // property answered at the moment of each callback, and its size counts the callbacks.
        _isOn = DeclareProperty("IsOn", false, [this] { renders.push_back(IsOn()); });
        _count = DeclareProperty("Count", int32_t{7});
        // The caller is recorded before the write, so callers shows which peer ran the body. The
        // argument is a variant: std::get throws unless it holds int32_t, which is why RpcAdd
        // wraps its amount explicitly.
        _rpcAdd = DeclareRpc([this](const Arg& argument, Engine::PlayerId caller) {
            callers.push_back(caller);
            Set(_count, Count() + std::get<int32_t>(argument));
        });
    }
    bool IsOn() const { return GetBool(_isOn); }
    int Count() const { return GetInt(_count); }
    bool SetOn(bool on) { return Set(_isOn, on); }
    bool SetCount(int count) { return Set(_count, int32_t{count}); }
    bool RpcAdd(int amount) { return Rpc(_rpcAdd, int32_t{amount}); }

    std::vector<bool> renders;
    std::vector<Engine::PlayerId> callers;
    int spawned = 0, ticks = 0, authorityChanges = 0;
    // One entry for each Despawned call, so a test checks with a single comparison that the hook
    // ran once and that the authority could still be asked for inside it.
    std::vector<bool> despawnedWithAuthority;

protected:
    void Spawned() override { ++spawned; }
    void Despawned() override { despawnedWithAuthority.push_back(HasStateAuthority()); }
    void StateAuthorityChanged() override { ++authorityChanges; }
    // Counts on each peer without testing for authority, so a copy that may not write still shows
    // that it is being ticked.
    void FixedUpdateNetwork(float deltaTime) override {
        EXPECT_GT(deltaTime, 0.0f);
        ++ticks;
    }

private:
    Property _isOn, _count;
    RpcIndex _rpcAdd;
};

// A second behaviour on the same object: its property and call come after the probe's.
class MpTail : public NetworkBehaviour {
public:
    // This behaviour's first property and first call sit beside the probe's first ones. If the two
    // were confused, RpcLabel(3) would add 3 to Count instead of setting Label, and the default of
    // -1 keeps an unset label apart from a set one.
    MpTail() {
        _label = DeclareProperty("Label", int32_t{-1});
        _rpcLabel =
            DeclareRpc([this](const Arg& argument, Engine::PlayerId) { Set(_label, std::get<int32_t>(argument)); });
    }
    int Label() const { return GetInt(_label); }
    bool RpcLabel(int label) { return Rpc(_rpcLabel, int32_t{label}); }

private:
    Property _label;
    RpcIndex _rpcLabel;
};

// The lamp and the "probe" template are both built here, so copies on different peers hold the
// same behaviours in the same order. A scene id of 0 marks an object made by Spawn, and the
// despawn test filters on that.
void AddProbe(GameObject& object, Engine::NetworkId sceneId) {
    object.AddComponent<MpProbe>();
    object.AddComponent<MpTail>();
    object.AddComponent<NetworkedObject>()->SceneId = sceneId;
}

// The subscriptions made in AddPeer capture a reference to this struct, so a Peer must stay at its
// address once they exist.
struct Peer {
    SessionRunner* runner = nullptr;
    MpProbe* lamp = nullptr;  // the scene-placed object
    std::vector<Engine::PlayerId> joined;
    std::vector<ShutdownReason> shutdowns;
    std::vector<Engine::Subscription> listening;
};

class NetworkBehaviourTest : public MpTest::LoopbackSession<> {
protected:
    void SetUp() override {
        LoopbackSession::SetUp();
        Engine::Templates::RegisterSpawnable("probe", [](GameObject& root) { AddProbe(root, 0); });
    }

    // The root is made inactive, so the runner, the lamp beneath it and both subscriptions are in
    // place before SetActive lets any of them start. The lamp carries scene id 1 on each peer,
    // which makes the two lamps copies of one object in the session.
    Peer& AddPeer(const std::string& name) {
        Peer& peer = _peers.emplace_back();
        GameObject* root = GameObject::Create(name, nullptr, false);
        peer.runner = AddRunner(*root);
        GameObject* lamp = GameObject::Create(name + "Lamp", &root->transform(), true);
        AddProbe(*lamp, 1);
        peer.lamp = lamp->GetComponent<MpProbe>();
        peer.listening.push_back(
            peer.runner->OnPlayerJoined.Subscribe([&peer](Engine::PlayerId p) { peer.joined.push_back(p); }));
        peer.listening.push_back(
            peer.runner->OnShutdown.Subscribe([&peer](ShutdownReason r) { peer.shutdowns.push_back(r); }));
        root->SetActive(true);
        return peer;
    }

    // Waits for either outcome, so a session that ends early stops the wait at once instead of
    // using up its limit. The second HasSpawned turns that early end into false. The peers name
    // the same session, so the second to join meets the first.
    bool Join(Peer& peer) {
        Engine::SessionStartArgs args;
        args.sessionName = "probes";
        EXPECT_TRUE(peer.runner->StartSession(args));
        return Until([&] { return peer.lamp->HasSpawned() || !peer.shutdowns.empty(); }) && peer.lamp->HasSpawned();
    }

    // A deque, because emplace_back on it leaves references to earlier elements valid. The tests
    // hold Peer& a while adding b, and the callbacks hold theirs for the whole test; a vector
    // could move the elements and leave both dangling.
    std::deque<Peer> _peers;
};

TEST_F(NetworkBehaviourTest, SceneObjectSharesItsValuesAndOnlyItsAuthorityWrites) {
    Peer& a = AddPeer("A");
    Peer& b = AddPeer("B");
    // Before spawning there is no storage: the defaults answer, and a write sets what is spawned.
    EXPECT_FALSE(a.lamp->HasSpawned());
    EXPECT_FALSE(a.lamp->HasStateAuthority());
    EXPECT_EQ(a.lamp->Count(), 7);
    // Accepted although the peer has no authority yet, since nothing is shared before spawning.
    // The 8 replaces the declared 7 and is read again after the join, first on this peer and then
    // on the later one.
    EXPECT_TRUE(a.lamp->SetCount(8));
    EXPECT_FALSE(a.lamp->RpcAdd(1));
    EXPECT_TRUE(a.lamp->callers.empty());

    ASSERT_TRUE(Join(a));
    EXPECT_TRUE(a.lamp->HasStateAuthority());
    EXPECT_EQ(a.lamp->Count(), 8);
    EXPECT_TRUE(a.lamp->SetOn(true));
    // The result is not checked here: if no callback comes within the limit, the comparison below
    // fails and prints what was recorded.
    Until([&] { return !a.lamp->renders.empty(); }, 20);
    EXPECT_EQ(a.lamp->renders, std::vector<bool>{true}) << "the authority sees its own change too";

    // A later joiner gets the current values; a value unlike the declared default is a change.
    ASSERT_TRUE(Join(b));
    EXPECT_FALSE(b.lamp->HasStateAuthority());
    EXPECT_EQ(b.lamp->Count(), 8);
    EXPECT_TRUE(b.lamp->IsOn());
    // IsOn arrives as true against a declared false, so the callback runs once during the join.
    // Count also differs from its default, 8 against 7, but was declared without a callback and
    // leaves no trace in renders.
    EXPECT_EQ(b.lamp->renders, std::vector<bool>{true});
    EXPECT_EQ(a.lamp->spawned, 1);
    EXPECT_EQ(b.lamp->spawned, 1);

    EXPECT_FALSE(b.lamp->SetCount(100)) << "only the authority writes";
    EXPECT_FALSE(b.lamp->SetOn(false));
    EXPECT_TRUE(a.lamp->SetOn(false));
    // The first entry is the true from joining and the second is the authority's false. The
    // refused writes just above add no entry of their own.
    ASSERT_TRUE(Until([&] { return b.lamp->renders.size() == 2; }));
    EXPECT_FALSE(b.lamp->IsOn());
    EXPECT_EQ(b.lamp->Count(), 8);

    int ticksBefore = b.lamp->ticks;
    Frame();
    Frame();
    EXPECT_GT(b.lamp->ticks, ticksBefore) << "every peer ticks, each tests its own authority";
}

TEST_F(NetworkBehaviourTest, RemoteCallsRunOnTheAuthorityOnly) {
    Peer& a = AddPeer("A");
    Peer& b = AddPeer("B");
    ASSERT_TRUE(Join(a));
    ASSERT_TRUE(Join(b));
    MpTail* tailA = a.lamp->GetComponent<MpTail>();
    MpTail* tailB = b.lamp->GetComponent<MpTail>();

    // The authority's own call runs at once, before anything is sent.
    EXPECT_TRUE(a.lamp->RpcAdd(1));
    // The default 7 plus 1, with no frame run since the call.
    EXPECT_EQ(a.lamp->Count(), 8);
    EXPECT_EQ(a.lamp->callers, std::vector<Engine::PlayerId>{a.runner->Runner().LocalPlayer()});

    // Another peer's call is sent, not run there; the second behaviour's call reaches its own body.
    EXPECT_TRUE(b.lamp->RpcAdd(5));
    EXPECT_TRUE(tailB->RpcLabel(3));
    EXPECT_TRUE(b.lamp->callers.empty());
    // The 8 already there plus 5 makes 13. This peer learns the sum and the label as property
    // values coming back from the authority, so its own callers list is still empty afterwards.
    ASSERT_TRUE(Until([&] { return b.lamp->Count() == 13 && tailB->Label() == 3; }));
    // The body ran on the first peer but was handed the id of the peer that made the call, not of
    // the one running it.
    EXPECT_EQ(a.lamp->callers.back(), b.runner->Runner().LocalPlayer());
    EXPECT_EQ(tailA->Label(), 3);
    EXPECT_TRUE(b.lamp->callers.empty());
}

TEST_F(NetworkBehaviourTest, AuthorityMovesAndHooksTellBothPeers) {
    Peer& a = AddPeer("A");
    Peer& b = AddPeer("B");
    ASSERT_TRUE(Join(a));
    ASSERT_TRUE(Join(b));
    // A true result only means the request was taken up; the change itself arrives in later
    // frames. The release is therefore waited for before the other peer asks, and the request is
    // then waited for on both sides.
    ASSERT_TRUE(a.lamp->ReleaseStateAuthority());
    ASSERT_TRUE(Until([&] { return a.lamp->StateAuthority() == Engine::NO_PLAYER; }));
    EXPECT_FALSE(a.lamp->HasStateAuthority());
    ASSERT_TRUE(b.lamp->RequestStateAuthority());
    ASSERT_TRUE(Until(
        [&] { return b.lamp->HasStateAuthority() && a.lamp->StateAuthority() == b.runner->Runner().LocalPlayer(); }));
    // The first peer goes through two changes, from itself to nobody and from nobody to the other
    // peer. The second is only held to the one that gives it authority; lower bounds leave room
    // for further notices.
    EXPECT_GE(a.lamp->authorityChanges, 2);
    EXPECT_GE(b.lamp->authorityChanges, 1);
    EXPECT_TRUE(b.lamp->SetCount(42));
    ASSERT_TRUE(Until([&] { return a.lamp->Count() == 42; }));
}

TEST_F(NetworkBehaviourTest, SpawnedObjectIsMadeOnEveryPeerAndGoesWithItsDespawn) {
    Peer& a = AddPeer("A");
    Peer& b = AddPeer("B");
    ASSERT_TRUE(Join(a));
    ASSERT_TRUE(Join(b));
    ExpectLogError("template nonexistent is not one a session may make");
    // An unregistered name gives a null reference at once, and the error it logs has to be
    // announced beforehand.
    EXPECT_EQ(a.runner->Spawn("nonexistent", {}), nullptr);

    Engine::Ref<NetworkedObject> mine = a.runner->Spawn("probe", {1, 2, 3});
    ASSERT_TRUE(mine);
    EXPECT_FALSE(mine->HasSpawned()) << "bound when the session has it";
    // HasSpawned is tested before Id() is used, because the object exists locally before the
    // session has bound it.
    ASSERT_TRUE(Until([&] { return mine->HasSpawned() && b.runner->Find(mine->Id()); }));
    Engine::Ref<NetworkedObject> theirs = b.runner->Find(mine->Id());
    EXPECT_TRUE(mine->HasStateAuthority());
    EXPECT_FALSE(theirs->HasStateAuthority());
    EXPECT_EQ(theirs->TemplateName(), "probe");
    // The copy is placed under the runner's own object, which is also the lamp's parent, so peers
    // sharing one process keep their objects apart.
    EXPECT_EQ(theirs->gameObject().transform().parent(), &b.lamp->transform().parent()->gameObject().transform());
    EXPECT_EQ(theirs->Behaviour<MpProbe>()->spawned, 1);
    EXPECT_EQ(a.runner->Objects().size(), 2u) << "the scene's lamp and the spawned one";

    EXPECT_FALSE(b.runner->Despawn(mine->Id())) << "not its authority, and not despawnable by id";
    ASSERT_TRUE(a.runner->Despawn(mine->Id()));
    // Both are Engine::Ref, which turn false when their object is destroyed, so they can still be
    // asked after the despawn on either peer.
    ASSERT_TRUE(Until([&] { return !mine && !theirs; }));
    EXPECT_EQ(b.runner->Objects().size(), 1u);
}

TEST_F(NetworkBehaviourTest, DespawnHookStillKnowsTheAuthority) {
    Peer& a = AddPeer("A");
    Peer& b = AddPeer("B");
    ASSERT_TRUE(Join(a));
    ASSERT_TRUE(Join(b));
    std::vector<bool> seen;
    auto listening = a.runner->OnObjectDespawned.Subscribe([&](NetworkedObject& object) {
        // The runner reports its scene objects through the same event, so the scene id keeps a
        // lamp's despawn out of the list.
        if (auto* probe = object.Behaviour<MpProbe>(); probe && object.SceneId == 0)
            seen.push_back(probe->HasStateAuthority());
    });
    Engine::Ref<NetworkedObject> mine = a.runner->Spawn("probe", {});
    ASSERT_TRUE(Until([&] { return mine && mine->HasSpawned(); }));
    ASSERT_TRUE(a.runner->Despawn(mine->Id()));
    ASSERT_TRUE(Until([&] { return !mine; }));
    EXPECT_EQ(seen, std::vector<bool>{true});
}

TEST_F(NetworkBehaviourTest, ShutdownUnbindsSceneObjectsKeepingTheirLastValues) {
    Peer& a = AddPeer("A");
    ASSERT_TRUE(Join(a));
    ASSERT_TRUE(a.lamp->SetCount(21));
    Engine::Ref<NetworkedObject> spawned = a.runner->Spawn("probe", {});
    ASSERT_TRUE(Until([&] { return spawned && spawned->HasSpawned(); }));
    a.runner->Shutdown();
    EXPECT_TRUE(a.shutdowns.empty()) << "never called back from inside the call";
    ASSERT_TRUE(Until([&] { return !a.shutdowns.empty(); }));
    EXPECT_EQ(a.shutdowns, std::vector<ShutdownReason>{ShutdownReason::Ok});
    EXPECT_FALSE(a.lamp->HasSpawned());
    EXPECT_FALSE(a.lamp->HasStateAuthority());
    // The hook saw the authority as held, while the line above shows it gone once the shutdown is
    // over: the hook runs before the object is unbound.
    EXPECT_EQ(a.lamp->despawnedWithAuthority, std::vector<bool>{true});
    // The lamp outlives the session, and reading it falls back on the last value it held, 21, not
    // on the declared default of 7.
    EXPECT_EQ(a.lamp->Count(), 21);
    EXPECT_FALSE(a.lamp->RpcAdd(1)) << "dropped without a session";
    Frame();
    EXPECT_FALSE(spawned) << "a spawned object goes with the session";
    EXPECT_TRUE(a.runner->Objects().empty());
}

TEST_F(NetworkBehaviourTest, StartWithoutRegionsEndsAsShutdownWithReason) {
    GameObject* root = GameObject::Create("Offline", nullptr, true);
    auto* runner = root->AddComponent<SessionRunner>();
    std::vector<ShutdownReason> shutdowns;
    auto listening = runner->OnShutdown.Subscribe([&](ShutdownReason r) { shutdowns.push_back(r); });
    // Returns true although this start cannot succeed. The failure comes in a later frame through
    // OnShutdown, and until then the runner counts as started, so the second call is refused.
    ASSERT_TRUE(runner->StartSession({}));
    EXPECT_FALSE(runner->StartSession({})) << "no second start on one runner";
    EXPECT_TRUE(shutdowns.empty());
    ASSERT_TRUE(Until([&] { return !shutdowns.empty(); }, 200));
    EXPECT_EQ(shutdowns, std::vector<ShutdownReason>{ShutdownReason::Error});
    EXPECT_FALSE(runner->IsActive());
}

}  // namespace
