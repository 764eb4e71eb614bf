/*
 * Checks who may hold, release, request and despawn shared objects, using three clients joined to
 * one session server. Each test acts through one client's runner, lets the network run with Until
 * or Settle, and then compares what the peers see. The runner's return value tells whether it
 * accepted the call locally; a request that returns true may still be denied by the server. So
 * ownership is checked only after messages have had time to travel.
 */
#include <gtest/gtest.h>

#include "tests/services/session/SessionTestSupport.h"

using namespace SessionTest;

namespace {

// Three players in one session.
struct Trio {
    // Members are built in order of declaration, so net has to stay above the clients it creates.
    Loopback net;
    Client& a = net.AddClient();
    Client& b = net.AddClient();
    Client& c = net.AddClient();
    Trio() {
        EXPECT_TRUE(net.Join(a, PublicStart()));
        EXPECT_TRUE(net.Join(b, PublicStart()));
        EXPECT_TRUE(net.Join(c, PublicStart()));
        // Each peer counts itself among the joined, hence 3 and not 2. Tests may rely on all three
        // knowing each other from here on.
        EXPECT_TRUE(net.Until([&] { return a.joined.size() == 3 && b.joined.size() == 3 && c.joined.size() == 3; }));
    }
    std::vector<Client*> All() { return {&a, &b, &c}; }
    // Whether every peer's view of `id` names `player` as its authority.
    bool AllSee(NetworkId id, PlayerId player) {
        for (Client* client : All()) {
            NetworkObject* object = client->runner.Find(id);
            // A client that has shut down is left out, so after a leave the question is put to the
            // remaining peers. A running peer that lacks the object makes the answer false.
            if (!client->runner.IsRunning()) continue;
            // An object whose holder left still names that player, so the id alone would not tell
            // a present holder from a departed one.
            if (!object || object->StateAuthority() != player || object->AuthorityLeft()) return false;
        }
        return true;
    }
};

// Property 0 is an int and property 1 a bool. No flags are passed, so it serves as the plain
// object beside the guarded, id-despawnable and leave-with-owner ones.
const ObjectDeclaration MACHINE = Declaration("Machine", {int32_t{0}, false});

}  // namespace

TEST(Authority, SceneObjectsBelongToTheFirstPeerToDeclareThemAndHaveTheSameIdsEverywhere) {
    Trio t;
    for (NetworkId id : {1u, 2u, 3u}) ASSERT_TRUE(t.a.runner.RegisterSceneObject(id, MACHINE));
    // Once b and c know object 3, a's declarations have been handled, so b's own ones below are
    // surely second.
    ASSERT_TRUE(t.net.Until([&] { return t.b.runner.Find(3) && t.c.runner.Find(3); }));
    for (NetworkId id : {1u, 2u, 3u}) ASSERT_TRUE(t.b.runner.RegisterSceneObject(id, MACHINE));
    // A repeated declaration should change nothing, so there is no condition to wait for; Settle
    // gives a wrong change time to show.
    t.net.Settle();
    for (NetworkId id : {1u, 2u, 3u}) {
        EXPECT_TRUE(t.AllSee(id, t.a.runner.LocalPlayer())) << id;
        EXPECT_TRUE(t.a.runner.HasStateAuthority(id));
        EXPECT_FALSE(t.b.runner.HasStateAuthority(id));
        EXPECT_TRUE(t.b.runner.Find(id)->IsSceneObject());
    }
    EXPECT_EQ(t.b.spawned, (std::vector<NetworkId>{1, 2, 3})) << "a second declaration spawns nothing";
    // Scene ids lie below SCENE_ID_LIMIT. The limit itself is turned down by the local runner.
    EXPECT_FALSE(t.a.runner.RegisterSceneObject(Wire::SCENE_ID_LIMIT, MACHINE));
}

TEST(Authority, ThePeerHoldingTheSceneHoldsEverySceneObjectEvenOnesAnotherDeclaredFirst) {
    Trio t;
    // Two peers loading the scene at once: b's declarations of 2 and 3 reach the server before a's.
    ASSERT_TRUE(t.a.runner.RegisterSceneObject(1, MACHINE));
    t.net.Settle();
    for (NetworkId id : {2u, 3u}) ASSERT_TRUE(t.b.runner.RegisterSceneObject(id, MACHINE));
    t.net.Settle();
    // Object 1 made a the holder of the scene, so this later declaration moves 2 and 3 from b to
    // a.
    for (NetworkId id : {2u, 3u}) ASSERT_TRUE(t.a.runner.RegisterSceneObject(id, MACHINE));
    t.net.Settle();
    for (NetworkId id : {1u, 2u, 3u}) {
        EXPECT_TRUE(t.AllSee(id, t.a.runner.LocalPlayer())) << id;
        EXPECT_TRUE(t.a.runner.HasStateAuthority(id)) << id;
        EXPECT_FALSE(t.b.runner.HasStateAuthority(id)) << id;
    }

    // Once that peer is gone, a scene object declared afresh goes to its declarer.
    t.a.runner.Shutdown();
    // The leave has to be known before c declares object 4, or a could still count as the holder
    // of the scene.
    ASSERT_TRUE(t.net.Until([&] { return t.b.left.size() == 1 && t.c.left.size() == 1; }));
    t.net.Settle();
    ASSERT_TRUE(t.c.runner.RegisterSceneObject(4, MACHINE));
    t.net.Settle();
    EXPECT_TRUE(t.c.runner.HasStateAuthority(4));
    EXPECT_FALSE(t.b.runner.HasStateAuthority(4));
}

TEST(Authority, OfSimultaneousRequestsTheFirstToArriveWinsAndEveryPeerAgrees) {
    Trio t;
    NetworkId id = t.net.Spawn(t.a, MACHINE);
    std::vector<int> changes(3, 0);
    std::vector<Client*> all = t.All();
    for (size_t i = 0; i < all.size(); ++i) {
        // The callbacks are set after the spawn, so the first assignment of authority is not
        // counted. Find must succeed on all three peers here, and i is captured by value because
        // the loop variable changes.
        all[i]->runner.Find(id)->OnAuthorityChanged([&changes, i](NetworkObject&) { ++changes[i]; });
    }
    ASSERT_TRUE(t.a.runner.ReleaseStateAuthority(id));
    ASSERT_TRUE(t.net.Until([&] { return t.AllSee(id, NO_PLAYER); }));
    EXPECT_FALSE(t.a.runner.HasStateAuthority(id));

    // Both ask within one step; the server sees one of them first.
    ASSERT_TRUE(t.b.runner.RequestStateAuthority(id));
    ASSERT_TRUE(t.c.runner.RequestStateAuthority(id));
    ASSERT_TRUE(
        t.net.Until([&] { return t.AllSee(id, t.b.runner.LocalPlayer()) || t.AllSee(id, t.c.runner.LocalPlayer()); }));
    t.net.Settle();
    // Two unequal bools mean that exactly one of the two holds the object.
    EXPECT_NE(t.b.runner.HasStateAuthority(id), t.c.runner.HasStateAuthority(id));
    // Release, then one grant: two changes on every peer, the losing request only denied.
    EXPECT_EQ(changes, (std::vector<int>{2, 2, 2}));
    Client& loser = t.b.runner.HasStateAuthority(id) ? t.c : t.b;
    // The denial ended the loser's pending request, so it may ask again (and is denied again).
    uint64_t sent = loser.runner.Stats().messagesSent;
    ASSERT_TRUE(loser.runner.RequestStateAuthority(id));
    // A request still pending is not sent again, so one more message proves that the denial
    // cleared it.
    EXPECT_EQ(loser.runner.Stats().messagesSent, sent + 1);
    t.net.Settle();
    EXPECT_FALSE(loser.runner.HasStateAuthority(id));
}

TEST(Authority, APendingRequestIsSentOnce) {
    Trio t;
    NetworkId id = t.net.Spawn(t.a, MACHINE);
    uint64_t sent = t.b.runner.Stats().messagesSent;
    // All five calls return true though only the first sends anything. The network is not stepped
    // between them, so no answer can end the pending request.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(t.b.runner.RequestStateAuthority(id));
    EXPECT_EQ(t.b.runner.Stats().messagesSent, sent + 1);
}

TEST(Authority, ALeaversObjectsStayReportingItUntilARemainingPeerTakesThem) {
    Trio t;
    NetworkId machine = t.net.Spawn(t.a, MACHINE);
    PlayerId leaver = t.a.runner.LocalPlayer();
    t.a.runner.Shutdown();
    ASSERT_TRUE(t.net.Until([&] { return t.b.left.size() == 1 && t.c.left.size() == 1; }));
    for (Client* client : {&t.b, &t.c}) {
        NetworkObject* object = client->runner.Find(machine);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->StateAuthority(), leaver);
        EXPECT_TRUE(object->AuthorityLeft());
        EXPECT_FALSE(object->HasStateAuthority());
    }
    // The leaver never released the object, yet a remaining peer can ask for it at once.
    ASSERT_TRUE(t.c.runner.RequestStateAuthority(machine));
    ASSERT_TRUE(t.net.Until([&] { return t.AllSee(machine, t.c.runner.LocalPlayer()); }));
    EXPECT_TRUE(t.c.runner.HasStateAuthority(machine));
}

TEST(Authority, ALeaversCharacterIsDespawnedNotTakenOver) {
    Trio t;
    // The last argument is the index of the bool property that tells whether the character stands:
    // here 1, which starts true.
    NetworkId character = t.net.Spawn(
        t.a, Declaration("Character", {Vector3{}, true}, PLAYER_CHARACTER | DESPAWN_WHEN_AUTHORITY_LEAVES, 1));
    NetworkId crate = t.net.Spawn(t.a, MACHINE);
    t.a.runner.Shutdown();
    ASSERT_TRUE(t.net.Until([&] { return !t.b.runner.Find(character) && !t.c.runner.Find(character); }));
    EXPECT_EQ(t.b.despawned, std::vector<NetworkId>{character});
    EXPECT_TRUE(t.b.runner.Find(crate));
    // The object is gone from b, so the request fails locally.
    EXPECT_FALSE(t.b.runner.RequestStateAuthority(character));
}

// An altered character's holder may always let it go (a downed player's game hands it on), and it goes
// only to a game whose own character stands.
TEST(Authority, AGuardedObjectIsReleasedByAnyHolderAndGivenOnlyToAPeerWhoseCharacterStands) {
    Trio t;
    const ObjectDeclaration character =
        Declaration("Character", {Vector3{}, true}, PLAYER_CHARACTER | DESPAWN_WHEN_AUTHORITY_LEAVES, 1);
    NetworkId standingOne = t.net.Spawn(t.a, character);
    NetworkId downedOne = t.net.Spawn(t.b, character);
    NetworkId altered = t.net.Spawn(t.b, Declaration("Altered", {Vector3{}}, GUARDED_AUTHORITY));
    NetworkId crate = t.net.Spawn(t.b, MACHINE);
    // b's character is downed; c has none.
    ASSERT_TRUE(t.b.runner.Find(downedOne)->Set(1, false));
    t.net.Step();
    uint64_t refused = t.net.Server().Stats().refusedOperations;
    ASSERT_TRUE(t.b.runner.ReleaseStateAuthority(altered));
    ASSERT_TRUE(t.b.runner.ReleaseStateAuthority(crate));
    ASSERT_TRUE(t.net.Until([&] { return t.AllSee(altered, NO_PLAYER) && t.AllSee(crate, NO_PLAYER); }));
    // Each of the two is refused once, c for having no character and b for a downed one, which
    // gives the refused + 2 below.
    for (Client* unfit : {&t.c, &t.b}) {
        ASSERT_TRUE(unfit->runner.RequestStateAuthority(altered));
        t.net.Settle();
        EXPECT_TRUE(t.AllSee(altered, NO_PLAYER)) << "given to a peer with no standing character";
    }
    EXPECT_EQ(t.net.Server().Stats().refusedOperations, refused + 2);
    // c was just refused the guarded object but may take the crate, which has no GUARDED_AUTHORITY
    // flag.
    ASSERT_TRUE(t.c.runner.RequestStateAuthority(crate));
    ASSERT_TRUE(t.a.runner.RequestStateAuthority(altered));
    ASSERT_TRUE(t.net.Until([&] { return t.AllSee(altered, t.a.runner.LocalPlayer()); }));
    EXPECT_TRUE(t.net.Until([&] { return t.AllSee(crate, t.c.runner.LocalPlayer()); }))
        << "only altered characters are guarded";
    EXPECT_TRUE(t.a.runner.Find(standingOne)->GetBool(1));
}

TEST(Authority, DespawnByIdOnlyForObjectsThatAllowItOrByTheAuthority) {
    Trio t;
    NetworkId floorObject = t.net.Spawn(t.a, Declaration("Battery", {int32_t{0}}, DESPAWN_BY_ID));
    NetworkId machine = t.net.Spawn(t.a, MACHINE);
    NetworkId own = t.net.Spawn(t.b, MACHINE);
    // b does not hold this object; DESPAWN_BY_ID is what lets the call through. The machine below
    // lacks the flag and is a's, so the same call returns false.
    ASSERT_TRUE(t.b.runner.Despawn(floorObject));
    EXPECT_FALSE(t.b.runner.Despawn(machine)) << "not b's to despawn";
    ASSERT_TRUE(t.b.runner.Despawn(own));
    ASSERT_TRUE(t.net.Until([&] { return !t.c.runner.Find(floorObject) && !t.c.runner.Find(own); }));
    t.net.Settle();
    EXPECT_TRUE(t.c.runner.Find(machine));
    EXPECT_TRUE(t.a.runner.Find(machine));
    // The list has the two despawns in the order b asked for them, and no entry for the machine.
    EXPECT_EQ(t.c.despawned, (std::vector<NetworkId>{floorObject, own}));
}
