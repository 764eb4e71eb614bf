/*
 * Exercises object replication between peers joined through one loopback server: property writes,
 * change callbacks, remote calls, late joining and ticking. A write is made on the peer with
 * authority, travels when the clients tick and the server is polled, and shows up in the other
 * peer's copy, where it raises callbacks. Nothing moves between steps, so a test can queue several
 * writes or calls and then wait for their combined effect. Handlers are registered before the
 * steps that should trigger them.
 */
#include <gtest/gtest.h>

#include "tests/services/session/SessionTestSupport.h"

using namespace SessionTest;

namespace {

// Two clients already in the same public session. The references stay valid when a test adds a
// third client, because Loopback holds each one through a unique_ptr. The joins use EXPECT because
// gtest's fatal assertions cannot be used in a constructor.
struct Pair {
    Loopback net;
    Client& a = net.AddClient();
    Client& b = net.AddClient();
    Pair() {
        EXPECT_TRUE(net.Join(a, PublicStart()));
        EXPECT_TRUE(net.Join(b, PublicStart()));
    }
};

// Property indices, matching the order of the defaults in State(): COUNT is 0 and MAP is 4.
// Reordering one list means reordering the other.
enum : size_t { COUNT, OPEN, SPEED, POSITION, MAP };

ObjectDeclaration State() {
    // The defaults also fix each property's type and, for the array, its length: Set later refuses
    // a float for COUNT or an array of 440.
    return Declaration("LevelState", {int32_t{0}, true, 1.5f, Vector3{0, 1, 0}, IntArray(441, 0)});
}

}  // namespace

TEST(Replication, EachTicksWritesArriveInOrderWithoutMerging) {
    Pair p;
    NetworkId id = p.net.Spawn(p.a, State());
    std::vector<int32_t> seenByB, seenByA;
    p.b.runner.Find(id)->OnChanged(COUNT, [&](NetworkObject& o) { seenByB.push_back(o.GetInt(COUNT)); });
    p.a.runner.Find(id)->OnChanged(COUNT, [&](NetworkObject& o) { seenByA.push_back(o.GetInt(COUNT)); });
    // One write a tick, while the server is polled only now and then: updates pile up on the way.
    std::vector<int32_t> written;
    for (int32_t tick = 1; tick <= 40; ++tick) {
        ASSERT_TRUE(p.a.runner.Find(id)->Set(COUNT, tick));
        written.push_back(tick);
        p.a.runner.Tick(TICK);
        // Polled at ticks 10, 20, 30 and 40 only, and b is not ticked in this loop. If waiting
        // updates were merged, b would see fewer than 40 values and the wait below would fail.
        if (tick % 10 == 0) p.net.Server().Poll(1);
    }
    ASSERT_TRUE(p.net.Until([&] { return seenByB.size() >= written.size(); }));
    EXPECT_EQ(seenByB, written);
    EXPECT_EQ(seenByA, written) << "the authority sees its own changes too";
}

TEST(Replication, EveryTypeReachesTheOtherPeerAndOnlyChangesCallBack) {
    Pair p;
    NetworkId id = p.net.Spawn(p.a, State());
    std::vector<size_t> changed;
    NetworkObject& remote = *p.b.runner.Find(id);
    for (size_t i : {COUNT, OPEN, SPEED, POSITION, MAP}) {
        remote.OnChanged(i, [&changed, i](NetworkObject&) { changed.push_back(i); });
    }
    NetworkObject& local = *p.a.runner.Find(id);
    IntArray map(441, 0);
    // The last of the 441 elements, so a truncated array would be noticed.
    map[440] = 7;
    ASSERT_TRUE(local.Set(OPEN, false));
    ASSERT_TRUE(local.Set(SPEED, 2.25f));
    ASSERT_TRUE(local.Set(POSITION, Vector3{4, 5, 6}));
    ASSERT_TRUE(local.Set(MAP, map));
    ASSERT_TRUE(local.Set(COUNT, int32_t{0})) << "the same value: a write that changes nothing";
    ASSERT_TRUE(p.net.Until([&] { return changed.size() == 4; }));
    // The wait ends at the fourth callback; these extra steps give an unwanted fifth, such as one
    // for COUNT, time to appear.
    p.net.Settle(10);
    EXPECT_EQ(changed, (std::vector<size_t>{OPEN, SPEED, POSITION, MAP}));
    EXPECT_FALSE(remote.GetBool(OPEN, true));
    EXPECT_EQ(remote.GetFloat(SPEED), 2.25f);
    EXPECT_EQ(remote.GetVector(POSITION).z, 6.0f);
    EXPECT_EQ(remote.GetIntArray(MAP), map);
}

TEST(Replication, OnlyTheAuthorityWritesAndOnlyValuesOfTheDeclaredShape) {
    Pair p;
    NetworkId id = p.net.Spawn(p.a, State());
    NetworkObject& remote = *p.b.runner.Find(id);
    NetworkObject& local = *p.a.runner.Find(id);
    // Refused in turn for: no authority, a float for an integer, an array one element short, and
    // index 5, one past the last property.
    EXPECT_FALSE(remote.Set(COUNT, int32_t{5}));
    EXPECT_FALSE(local.Set(COUNT, 5.0f));
    EXPECT_FALSE(local.Set(MAP, IntArray(440, 1)));
    EXPECT_FALSE(local.Set(MAP + 1, int32_t{1}));
    EXPECT_EQ(remote.GetInt(COUNT), 0);
    EXPECT_EQ(local.GetInt(COUNT), 0);
}

TEST(Replication, RemoteCallsRunOnTheAuthorityInTheOrderTheyWereCalled) {
    Pair p;
    NetworkId id = p.net.Spawn(p.a, State());
    std::vector<std::string> ranOnA, ranOnB;
    // Both peers get the same bodies, so an empty log on b shows that the call did not run there,
    // not that a handler was lacking.
    auto declare = [](NetworkObject& o, std::vector<std::string>& log) {
        o.OnRpc(0, [&log](NetworkObject&, const RpcArgument&, PlayerId caller) {
            log.push_back("finish by " + std::to_string(caller));
        });
        o.OnRpc(1, [&log](NetworkObject& self, const RpcArgument& argument, PlayerId) {
            log.push_back("recount " + std::to_string(std::get<int32_t>(argument)));
            self.Set(COUNT, std::get<int32_t>(argument));
        });
    };
    declare(*p.a.runner.Find(id), ranOnA);
    declare(*p.b.runner.Find(id), ranOnB);

    // From a peer without authority: sent, never run there.
    ASSERT_TRUE(p.b.runner.Rpc(id, 0));
    ASSERT_TRUE(p.b.runner.Rpc(id, 1, int32_t{3}));
    ASSERT_TRUE(p.net.Until([&] { return ranOnA.size() == 2; }));
    EXPECT_EQ(ranOnA, (std::vector<std::string>{"finish by " + std::to_string(p.b.runner.LocalPlayer()), "recount 3"}));
    EXPECT_TRUE(ranOnB.empty());
    // The body's Set succeeds only with authority, so 3 reaching b confirms that it ran on a and
    // was replicated back.
    ASSERT_TRUE(p.net.Until([&] { return p.b.runner.Find(id)->GetInt(COUNT) == 3; }));

    // On the authority: the body runs at once and nothing goes on the wire.
    uint64_t sent = p.a.runner.Stats().messagesSent;
    // No tick comes between the call and the checks: the log entry has to be there on return, and
    // the body's write of 4 has not been sent yet.
    ASSERT_TRUE(p.a.runner.Rpc(id, 1, int32_t{4}));
    EXPECT_EQ(ranOnA.back(), "recount 4");
    EXPECT_EQ(p.a.runner.Stats().messagesSent, sent);

    // Not spawned: dropped.
    EXPECT_FALSE(p.b.runner.Rpc(id + 1000, 0));
}

TEST(Replication, WritesMadeBeforeACallReachThePeersBeforeIt) {
    Pair p;
    NetworkId id = p.net.Spawn(p.b, State());
    NetworkId counter = p.net.Spawn(p.a, State());
    // b writes its state, then calls a's object; a's call body reads b's state.
    std::vector<int32_t> seen;
    // The value is read inside the body because a read after the wait could hide a late write. Had
    // the call overtaken it, seen would hold the default 0 instead of 9.
    p.a.runner.Find(counter)->OnRpc(
        2, [&](NetworkObject&, const RpcArgument&, PlayerId) { seen.push_back(p.a.runner.Find(id)->GetInt(COUNT)); });
    ASSERT_TRUE(p.b.runner.Find(id)->Set(COUNT, int32_t{9}));
    ASSERT_TRUE(p.b.runner.Rpc(counter, 2));
    ASSERT_TRUE(p.net.Until([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, std::vector<int32_t>{9});
}

TEST(Replication, ALateJoinerGetsEveryObjectAsItIsAndCallbacksForTheNonDefaults) {
    Pair p;
    NetworkId state = p.net.Spawn(p.a, State());
    NetworkId other = p.net.Spawn(p.b, Declaration("Switch", {false}));
    NetworkObject& s = *p.a.runner.Find(state);
    IntArray map(441, 0);
    map[12] = 3;
    ASSERT_TRUE(s.Set(COUNT, int32_t{2}));
    ASSERT_TRUE(s.Set(MAP, map));
    ASSERT_TRUE(s.Set(OPEN, false));
    ASSERT_TRUE(s.Set(OPEN, true));  // back to its default within the tick: no change seen
    // Once b has the map, the server has passed these writes on, so the newcomer joins after them.
    ASSERT_TRUE(p.net.Until([&] { return p.b.runner.Find(state)->GetIntArray(MAP) == map; }));

    Client& late = p.net.AddClient();
    std::vector<std::string> events;
    // Set before Join, and change handlers are added inside the spawned callback, since the
    // changes for an object's non-default values follow right after it. These assignments replace
    // the recorders that Client installed.
    late.runner.Callbacks().spawned = [&](NetworkObject& o) {
        events.push_back("spawned " + o.Template());
        for (size_t i = 0; i < o.PropertyCount(); ++i) {
            o.OnChanged(i, [&events, i](NetworkObject& changed) {
                events.push_back(changed.Template() + " changed " + std::to_string(i));
            });
        }
    };
    late.runner.Callbacks().playerJoined = [&](PlayerId player) {
        events.push_back("joined " + std::to_string(player));
    };
    ASSERT_TRUE(p.net.Join(late, PublicStart()));
    ASSERT_TRUE(p.net.Until([&] { return late.runner.ActivePlayers().size() == 3; }));
    // Only COUNT (0) and MAP (4) differ from their defaults: OPEN went back to true, SPEED and
    // POSITION were never written. Objects come before the joined players, and the newcomer itself
    // is last.
    EXPECT_EQ(events, (std::vector<std::string>{"spawned LevelState", "LevelState changed 0", "LevelState changed 4",
                                                "spawned Switch", "joined " + std::to_string(p.a.runner.LocalPlayer()),
                                                "joined " + std::to_string(p.b.runner.LocalPlayer()),
                                                "joined " + std::to_string(late.runner.LocalPlayer())}));
    NetworkObject& copy = *late.runner.Find(state);
    EXPECT_EQ(copy.GetInt(COUNT), 2);
    EXPECT_EQ(copy.GetIntArray(MAP), map);
    // The declared default stays 0 on the copy although its current value is 2.
    EXPECT_EQ(std::get<int32_t>(*copy.Default(COUNT)), 0);
    EXPECT_EQ(copy.StateAuthority(), p.a.runner.LocalPlayer());
    EXPECT_EQ(late.runner.Find(other)->StateAuthority(), p.b.runner.LocalPlayer());
}

TEST(Replication, EachSpawnedObjectTicksOnEveryPeerWithTheTickLength) {
    Pair p;
    NetworkId id = p.net.Spawn(p.a, State());
    int ticksA = 0, ticksB = 0;
    float delta = 0;
    p.a.runner.Find(id)->OnTick([&](NetworkObject&, float dt) {
        ++ticksA;
        delta = dt;
    });
    p.b.runner.Find(id)->OnTick([&](NetworkObject&, float) { ++ticksB; });
    // Each step ticks every client once, so five steps give five calls per peer. Spawn's own steps
    // are not counted, as the handlers are added after it returns.
    p.net.Settle(5);
    EXPECT_EQ(ticksA, 5);
    EXPECT_EQ(ticksB, 5);
    EXPECT_FLOAT_EQ(delta, TICK);
}
