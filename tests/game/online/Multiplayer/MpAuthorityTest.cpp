// Who runs what online: the altered characters go to the peer whose standing player is nearest (with
// a margin against trading them back and forth), a holder gives one up only to a standing player, a
// leaver's objects are taken over and its characters go, and the toggles switch parts per role.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/navigation/NavMeshAgent.h"
#include "game/core/Registries/AlteredRegistry.h"
#include "game/core/Registries/LiveCharactersRegistry.h"
#include "game/online/Multiplayer/MpAcquireAlteredBehavior.h"
#include "game/online/Multiplayer/MpAgent.h"
#include "game/online/Multiplayer/MpAlteredState.h"
#include "game/online/Multiplayer/MpAuthorityBehavior.h"
#include "game/online/Multiplayer/MpReleaseBehavior.h"
#include "game/online/Multiplayer/MpState.h"
#include "game/online/Multiplayer/MpToggleBehavior.h"
#include "game/online/Multiplayer/MpToggleComponentBehavior.h"
#include "tests/game/online/Multiplayer/MpStatePeers.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using MpTest::Copies;
using Multiplayer::MpAcquireAlteredBehavior;
using Multiplayer::MpReleaseBehavior;
using Multiplayer::MpState;
using Multiplayer::NetworkedObject;
namespace Wire = Engine::Wire;

constexpr const char* PLAYER = "TestMpPlayer";
constexpr const char* ALTERED = "TestMpAltered";
constexpr const char* CRATE = "TestMpCrate";

// A player character's networked parts: its state, the hand-over behaviours, and the object flags of
// the online character (it goes with its player; the server reads its standing flag).
void BuildPlayer(GameObject& root) {
    root.SetTag("Player");
    auto* adapter = root.AddComponent<Multiplayer::MpStateBehavior>();
    adapter->State = root.AddComponent<MpState>();
    auto* acquire = root.AddComponent<MpAcquireAlteredBehavior>();
    root.AddComponent<Multiplayer::MpAuthorityBehavior>();
    auto* networked = root.AddComponent<NetworkedObject>();
    networked->Flags = Wire::DESPAWN_WHEN_AUTHORITY_LEAVES | Wire::PLAYER_CHARACTER;
    networked->StandingProperty = static_cast<uint8_t>(adapter->State->PropertyCount());
    (void)acquire;
}

void BuildAltered(GameObject& root) {
    root.AddComponent<Multiplayer::MpAlteredStateBehavior>()->State = root.AddComponent<Multiplayer::MpAlteredState>();
    auto* agent = root.AddComponent<Engine::NavMeshAgent>();
    root.AddComponent<Multiplayer::MpAgent>()->Agent = agent;
    root.AddComponent<MpReleaseBehavior>();
    root.AddComponent<NetworkedObject>()->Flags = Wire::GUARDED_AUTHORITY | Wire::DESPAWN_BY_ID;
}

// A floor object of no one in particular.
class MpCrate : public Multiplayer::NetworkBehaviour {};

class MpAuthorityTest : public MpTest::PeersFixture {
protected:
    void SetUp() override {
        PeersFixture::SetUp();
        Prepare();
    }

    void Prepare() {
        Engine::Templates::RegisterSpawnable(PLAYER, BuildPlayer);
        Engine::Templates::RegisterSpawnable(ALTERED, BuildAltered);
        Engine::Templates::RegisterSpawnable(CRATE, [](GameObject& root) {
            root.AddComponent<MpCrate>();
            root.AddComponent<NetworkedObject>();
        });
        GameObject* registries = GameObject::Create("Registries");
        registries->AddComponent<Registries::AlteredRegistry>();
        registries->AddComponent<Registries::LiveCharactersRegistry>();
    }

    // The registries hold peer A's copies only: the bus and registries are the process's, and A's
    // view is the one under test (B's acquisition then never finds its own character nearest).
    static void Register(MpState* character) { Registries::LiveCharactersRegistry::Add(&character->gameObject()); }
    static void Register(MpReleaseBehavior* altered) { Registries::AlteredRegistry::Add(&altered->gameObject()); }
    static void Place(Engine::Component* c, Vector3 position) { c->transform().SetPosition(position); }

    uint64_t Refused() { return Server().Stats().refusedOperations; }

    // A's and B's players and an altered character that B holds, A's copies registered (B's player
    // first when `bFirst`).
    struct Floor {
        Copies<MpState> pa, pb;
        Copies<MpReleaseBehavior> x;
    };
    Floor HeldByB(bool bFirst = false) {
        JoinPeers(2);
        Floor floor{Spawn<MpState>(0, PLAYER), Spawn<MpState>(1, PLAYER), Spawn<MpReleaseBehavior>(1, ALTERED)};
        if (!floor.x[0]) return floor;
        if (bFirst) Register(floor.pb[0]);
        Register(floor.pa[0]);
        if (!bFirst) Register(floor.pb[0]);
        Register(floor.x[0]);
        return floor;
    }

    // Downs (or raises) a player on the peer that runs it and waits until A's copy is tagged so.
    bool SetDowned(const Copies<MpState>& player, size_t owner, bool downed) {
        player[owner]->GetComponent<Multiplayer::MpStateBehavior>()->SetIsDowned(downed);
        return Until([&] { return player[0]->CompareTag("PlayerDowned") == downed; });
    }
};

// Peer A's player at `a` metres from an altered character that peer B holds (or has released), B's
// player at `b`; whether A takes it.
TEST_F(MpAuthorityTest, AlteredCharacterGoesToTheNearestStandingPlayerWithAMarginAgainstTheHolder) {
    struct Case {
        const char* name;
        float a, b;
        bool bRegisteredFirst;
        bool released;
        bool aDowned, bDowned;
        bool taken;
    };
    const float margin = MpAcquireAlteredBehavior::HAND_OVER_MARGIN;
    const Case cases[] = {
        {"clearly nearer than the holder", 2, 2 + margin + 0.5f, false, false, false, false, true},
        {"nearer within the margin", 2, 2 + margin * 0.5f, false, false, false, false, false},
        {"as near as the holder", 3, 3, false, false, false, false, false},
        {"farther than the holder", 5, 2, false, false, false, false, false},
        {"released, a tie, A registered first", 3, 3, false, true, false, false, true},
        {"released, a tie, B registered first", 3, 3, true, true, false, false, false},
        {"released, nearer within the margin", 2, 2 + margin * 0.5f, false, true, false, false, true},
        {"every player downed", 2, 9, false, true, true, true, false},
        {"A downed, B farther", 2, 9, false, true, true, false, false},
        {"the holder downed, A farther", 9, 2, false, false, false, true, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        StartOver();
        Prepare();
        auto [pa, pb, x] = HeldByB(entry.bRegisteredFirst);
        ASSERT_TRUE(x[0]);
        Place(x[0], {0, 0, 0});
        Place(pa[0], {entry.a, 0, 0});
        Place(pb[0], {0, 0, entry.b});
        if (entry.aDowned) {
            ASSERT_TRUE(SetDowned(pa, 0, true));
        }
        if (entry.released) {
            x[1]->ReleaseStateAuthority();
            ASSERT_TRUE(Until([&] { return x[0]->StateAuthority() != peers[1].Player(); }));
        }
        if (entry.bDowned) {
            ASSERT_TRUE(SetDowned(pb, 1, true));
        }
        Settle(60);
        EXPECT_EQ(x[0]->HasStateAuthority(), entry.taken);
        EXPECT_EQ(x[1]->HasStateAuthority(), !entry.taken && !entry.released);
    }
}

TEST_F(MpAuthorityTest, AnAlteredCharacterHeldByTheNearestPlayerIsNeitherAskedForNorLetGoOnItsOwnCall) {
    JoinPeers(2);
    Copies<MpState> pa = Spawn<MpState>(0, PLAYER);
    Copies<MpReleaseBehavior> x = Spawn<MpReleaseBehavior>(0, ALTERED);
    ASSERT_TRUE(x[1]);
    Register(pa[0]);
    Register(x[0]);
    Place(pa[0], {1, 0, 0});
    Settle(60);
    EXPECT_TRUE(x[0]->HasStateAuthority());
    EXPECT_EQ(x[1]->StateAuthority(), peers[0].Player());

    // Its own release call can reach a peer after the character has come to it (its request, or its
    // take-over of a leaver's objects, got there first): it keeps what it asked for.
    EXPECT_TRUE(x[0]->RpcRequestRelease());
    Settle(30);
    EXPECT_TRUE(x[0]->HasStateAuthority());
    EXPECT_EQ(x[1]->StateAuthority(), peers[0].Player());
}

TEST_F(MpAuthorityTest, APendingRequestIsRepeatedOnlyAfterAPause) {
    auto [pa, pb, x] = HeldByB();
    ASSERT_TRUE(x[0]);
    Place(pa[0], {1, 0, 0});
    Place(pb[0], {9, 0, 0});
    // B's game is busy and answers no call for now: A's request stays pending.
    Engine::NetworkObject* held = x[1]->Object();
    ASSERT_TRUE(held);
    for (uint8_t call = 0; call <= Engine::Wire::MAX_RPC_INDEX; ++call) {
        held->OnRpc(call, [](Engine::NetworkObject&, const Engine::Wire::RpcArgument&, Engine::PlayerId) {});
    }
    const uint64_t before = Server().Stats().deniedRequests;
    const int frames = 100;
    Settle(frames);
    const double seconds = frames * FRAME;
    EXPECT_TRUE(x[1]->HasStateAuthority());
    const uint64_t asked = Server().Stats().deniedRequests - before;
    EXPECT_GE(asked, 2u) << "A keeps asking";
    EXPECT_LE(asked, static_cast<uint64_t>(seconds / MpAcquireAlteredBehavior::REQUEST_RETRY) + 1)
        << "but not every tick";

    // The holder downed: its game lets the character go to A, the standing player nearest it.
    ASSERT_TRUE(SetDowned(pb, 1, true));
    x[1]->ReleaseStateAuthority();
    EXPECT_TRUE(Until([&] { return x[0]->HasStateAuthority(); }, 200));
}

// The holder lets go on the release call, which reaches it before the request that followed the call
// reaches the server: that request is turned down, and the character must not stand unheld (moved
// by no one, open to any peer) until the pause for a refused request is over.
TEST_F(MpAuthorityTest, ACharacterLetGoOnRequestIsTakenWithoutWaitingOutThePause) {
    auto [pa, pb, x] = HeldByB();
    ASSERT_TRUE(x[0]);
    Place(x[0], {0, 0, 0});
    Place(pa[0], {1, 0, 0});
    Place(pb[0], {9, 0, 0});
    int unheldFrames = 0;
    ASSERT_TRUE(Until(
        [&] {
            unheldFrames += x[0]->StateAuthority() == Engine::NO_PLAYER;
            return x[0]->HasStateAuthority();
        },
        200));
    EXPECT_GT(unheldFrames, 0) << "B let it go before A had it";
    EXPECT_LT(unheldFrames * FRAME, MpAcquireAlteredBehavior::REQUEST_RETRY / 2);
    Settle(60);
    EXPECT_TRUE(x[0]->HasStateAuthority()) << "and A keeps it";
    EXPECT_EQ(x[1]->StateAuthority(), peers[0].Player());
}

TEST_F(MpAuthorityTest, TheHolderReleasesOnlyForACallerWithAStandingCharacter) {
    auto [pa, pb, x] = HeldByB();
    ASSERT_TRUE(x[0]);
    // Far from everything: A's own acquisition stays out of it.
    Place(pa[0], {50, 0, 0});
    ASSERT_TRUE(SetDowned(pa, 0, true));

    EXPECT_TRUE(x[0]->RpcRequestRelease());
    Settle(30);
    EXPECT_TRUE(x[1]->HasStateAuthority()) << "a downed caller's request is not honoured";

    ASSERT_TRUE(SetDowned(pa, 0, false));
    EXPECT_TRUE(x[0]->RpcRequestRelease());
    ASSERT_TRUE(Until([&] { return x[0]->StateAuthority() == Engine::NO_PLAYER; }));
    EXPECT_TRUE(x[0]->RequestStateAuthority());
    ASSERT_TRUE(Until([&] { return x[0]->HasStateAuthority(); }));
}

TEST_F(MpAuthorityTest, OnlyTheHolderOfAnAlteredCharacterMovesIt) {
    JoinPeers(2);
    Spawn<MpState>(0, PLAYER);
    // B's player stands (an altered character goes only to a game whose player does), far off.
    Copies<MpState> pb = Spawn<MpState>(1, PLAYER);
    Place(pb[1], {50, 0, 0});
    Copies<MpReleaseBehavior> x = Spawn<MpReleaseBehavior>(0, ALTERED);
    ASSERT_TRUE(x[1]);
    auto agent = [&](size_t peer) { return x[peer]->GetComponent<Engine::NavMeshAgent>()->enabled(); };
    EXPECT_TRUE(agent(0));
    EXPECT_FALSE(agent(1));

    x[0]->ReleaseStateAuthority();
    ASSERT_TRUE(Until([&] { return x[1]->StateAuthority() == Engine::NO_PLAYER; }));
    Frame();
    EXPECT_FALSE(agent(0)) << "released: no one moves it";
    x[1]->RequestStateAuthority();
    ASSERT_TRUE(Until([&] { return x[1]->HasStateAuthority() && !x[0]->HasStateAuthority(); }));
    Frame();
    EXPECT_FALSE(agent(0));
    EXPECT_TRUE(agent(1));
}

TEST_F(MpAuthorityTest, ALeaversObjectsAreTakenOverAndItsCharactersDespawned) {
    JoinPeers(3);
    Copies<MpState> pa = Spawn<MpState>(0, PLAYER);
    Copies<MpState> pb = Spawn<MpState>(1, PLAYER);
    Copies<MpCrate> crate = Spawn<MpCrate>(1, CRATE);
    Copies<MpReleaseBehavior> x = Spawn<MpReleaseBehavior>(1, ALTERED);
    ASSERT_TRUE(x[2] && crate[2] && pb[2]);
    const Engine::NetworkId character = pb[0]->Id();
    const Engine::NetworkId crateId = crate[0]->Id();
    const Engine::NetworkId alteredId = x[0]->Id();

    peers[1].runner->Shutdown();
    ASSERT_TRUE(Until([&] {
        auto held = [&](Engine::NetworkId id) {
            NetworkedObject* a = peers[0].runner->Find(id);
            NetworkedObject* c = peers[2].runner->Find(id);
            return a && c && (a->HasStateAuthority() != c->HasStateAuthority());
        };
        return held(crateId) && held(alteredId);
    })) << "each of the leaver's objects goes to exactly one remaining peer";
    ASSERT_TRUE(Until([&] { return !peers[0].runner->Find(character) && !peers[2].runner->Find(character); }))
        << "the leaver's character goes";
    EXPECT_TRUE(peers[0].runner->Find(pa[0]->Id())->HasStateAuthority()) << "the others' characters stay theirs";
}

TEST_F(MpAuthorityTest, TogglesKeepPartsForTheirOwnerOrForTheOthers) {
    Engine::Templates::RegisterSpawnable("TestMpOwnerOnly", [](GameObject& root) {
        GameObject* part = GameObject::Create("Part", &root.transform());
        root.AddComponent<Multiplayer::MpToggleBehavior>()->DisableFor = Multiplayer::MpToggleBehavior::Type::NotOwner;
        root.AddComponent<NetworkedObject>();
        (void)part;
    });
    Engine::Templates::RegisterSpawnable("TestMpOthersOnly", [](GameObject& root) {
        root.AddComponent<Multiplayer::MpToggleBehavior>()->DisableFor = Multiplayer::MpToggleBehavior::Type::Owner;
        root.AddComponent<NetworkedObject>();
    });
    Engine::Templates::RegisterSpawnable("TestMpOwnerParts", [](GameObject& root) {
        auto* toggle = root.AddComponent<Multiplayer::MpToggleComponentBehavior>();
        toggle->DisableFor = Multiplayer::MpToggleComponentBehavior::Type::NotOwner;
        toggle->Behaviours = {root.AddComponent<MpCrate>(), root.AddComponent<Engine::NavMeshAgent>()};
        root.AddComponent<NetworkedObject>();
    });
    JoinPeers(2);
    auto ownerOnly = Spawn<Multiplayer::MpToggleBehavior>(0, "TestMpOwnerOnly");
    auto othersOnly = Spawn<Multiplayer::MpToggleBehavior>(0, "TestMpOthersOnly");
    auto parts = Spawn<Multiplayer::MpToggleComponentBehavior>(0, "TestMpOwnerParts");
    ASSERT_TRUE(ownerOnly[1] && othersOnly[1] && parts[1]);
    EXPECT_TRUE(ownerOnly[0]->gameObject().activeSelf());
    EXPECT_FALSE(ownerOnly[1]->gameObject().activeSelf());
    EXPECT_FALSE(othersOnly[0]->gameObject().activeSelf());
    EXPECT_TRUE(othersOnly[1]->gameObject().activeSelf());
    for (Engine::Component* part : parts[0]->Behaviours) EXPECT_TRUE(part->enabled());
    for (Engine::Component* part : parts[1]->Behaviours) EXPECT_FALSE(part->enabled());
    EXPECT_TRUE(parts[1]->gameObject().activeSelf()) << "the object itself stays";
}

}  // namespace
