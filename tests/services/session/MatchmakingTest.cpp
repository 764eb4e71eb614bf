/*
 * Drives session starts, joins and departures through real client runners and a real session
 * server. Most tests use Loopback, which runs both sides until a condition holds or its patience
 * ends. A start that returns Ok has only begun: its outcome comes with later pumps, as a running
 * session or as a recorded shutdown. The checks therefore look at the result of Start first, pump
 * next, and then compare what each Client recorded from its callbacks. Two tests pump the client
 * by hand instead, one against a closed port and one against a server on its own thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/services/session/SessionTestSupport.h"

using namespace SessionTest;

// The joins run one after another, so the first three fill a session before the fourth rider asks.
TEST(Matchmaking, ThreePublicRidersShareOneSessionAndAFourthGetsANewOne) {
    Loopback net;
    Client& a = net.AddClient();
    Client& b = net.AddClient();
    Client& c = net.AddClient();
    Client& d = net.AddClient();
    ASSERT_TRUE(net.Join(a, PublicStart()));
    ASSERT_TRUE(net.Join(b, PublicStart()));
    ASSERT_TRUE(net.Join(c, PublicStart()));
    ASSERT_TRUE(net.Join(d, PublicStart()));
    EXPECT_EQ(b.runner.SessionName(), a.runner.SessionName());
    EXPECT_EQ(c.runner.SessionName(), a.runner.SessionName());
    EXPECT_NE(d.runner.SessionName(), a.runner.SessionName());
    EXPECT_EQ(net.Server().Stats().sessions, 2u);

    // Every join reaches every member, the joiner's own included; ids are distinct.
    ASSERT_TRUE(net.Until([&] { return a.joined.size() == 3 && b.joined.size() == 3 && c.joined.size() == 3; }));
    // Equal lists mean that the members saw the joins in the same order, that of the Join calls.
    // Rider c came last and still has a and b in its list, so a joiner is also told of those
    // already there.
    EXPECT_EQ(a.joined, b.joined);
    EXPECT_EQ(a.joined, c.joined);
    EXPECT_EQ(a.joined,
              (std::vector<PlayerId>{a.runner.LocalPlayer(), b.runner.LocalPlayer(), c.runner.LocalPlayer()}));
    EXPECT_NE(a.runner.LocalPlayer(), b.runner.LocalPlayer());
    EXPECT_NE(b.runner.LocalPlayer(), c.runner.LocalPlayer());
    EXPECT_EQ(d.joined, std::vector<PlayerId>{d.runner.LocalPlayer()});
}

// Each of the two sessions made first has a single member, so it is not for lack of room that the
// rider is kept out: one is hidden, the other differs in VERSION. The rider ends up in a third
// session.
TEST(Matchmaking, RandomMatchingMeetsOnlyVisibleSessionsWithEqualProperties) {
    Loopback net;
    Client& hidden = net.AddClient();
    Client& oldVersion = net.AddClient();
    Client& rider = net.AddClient();
    ASSERT_TRUE(net.Join(hidden, NamedStart("eu-private-123", true, true)));
    SessionStartArgs old = PublicStart();
    old.properties["VERSION"] = int32_t{34};
    ASSERT_TRUE(net.Join(oldVersion, old));
    ASSERT_TRUE(net.Join(rider, PublicStart()));
    EXPECT_NE(rider.runner.SessionName(), hidden.runner.SessionName());
    EXPECT_NE(rider.runner.SessionName(), oldVersion.runner.SessionName());
    EXPECT_EQ(net.Server().Stats().sessions, 3u);
}

TEST(Matchmaking, PropertiesSubmittedByAMemberAreUsedForLaterMatching) {
    Loopback net;
    Client& a = net.AddClient();
    Client& b = net.AddClient();
    Client& c = net.AddClient();
    ASSERT_TRUE(net.Join(a, PublicStart()));
    ASSERT_TRUE(net.Join(b, PublicStart()));
    CustomProperties closed = PUBLIC_PROPERTIES;
    closed["IS_OPEN"] = false;
    ASSERT_TRUE(a.runner.SetSessionProperties(closed));
    // The new properties reach b by way of the server, so once b shows them the server has them
    // too. Without this wait c could start first and be matched on the old ones.
    ASSERT_TRUE(net.Until([&] { return b.runner.SessionProperties() == closed; }));
    ASSERT_TRUE(net.Join(c, PublicStart()));
    // With two members the session still has a seat, so the changed IS_OPEN is what keeps c out.
    EXPECT_NE(c.runner.SessionName(), a.runner.SessionName());
}

// Named starts: joined whatever the visibility, refused when full, made or not found when missing.
TEST(Matchmaking, NamedStarts) {
    struct Case {
        const char* what;
        int membersBefore;  // members of "eu-key-1" before the start; -1: no such session
        bool hidden;
        bool mayCreate;
        std::optional<ShutdownReason> outcome;  // nullopt: joined
    };
    // The first two rows may not create, which shows that joining an existing session needs no
    // such permission. The full row may create, and is still refused instead of getting a second
    // session of the same name.
    const Case cases[] = {
        {"joins an open one", 1, false, false, std::nullopt},
        {"joins a hidden one by its name", 2, true, false, std::nullopt},
        {"is refused by a full one", 3, false, true, ShutdownReason::GameIsFull},
        {"creates a missing one", -1, false, true, std::nullopt},
        {"does not find a missing one it may not create", -1, false, false, ShutdownReason::GameNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loopback net;
        // With -1 the body does not run, so the name is unknown to the server when the starter
        // asks for it.
        for (int i = 0; i < c.membersBefore; ++i) {
            ASSERT_TRUE(net.Join(net.AddClient(), NamedStart("eu-key-1", true, c.hidden)));
        }
        Client& starter = net.AddClient();
        ASSERT_TRUE(starter.runner.Start(NamedStart("eu-key-1", c.mayCreate)).IsOk());
        // Waits for either outcome, so that a wrong one fails in the checks below with its values
        // instead of running out the wait.
        ASSERT_TRUE(net.Until([&] { return starter.runner.IsRunning() || starter.shutdown; }));
        if (c.outcome) {
            EXPECT_EQ(starter.shutdown, c.outcome);
            EXPECT_FALSE(starter.runner.IsActive());
            // A refused start was never in a session, so it reports a shutdown but no disconnect.
            EXPECT_FALSE(starter.disconnected);
        } else {
            EXPECT_TRUE(starter.runner.IsRunning());
            EXPECT_EQ(starter.runner.SessionName(), "eu-key-1");
        }
    }
}

TEST(Matchmaking, NamesAreCaseSensitiveAndUntrimmed) {
    Loopback net;
    ASSERT_TRUE(net.Join(net.AddClient(), NamedStart("eu-Key-1")));
    // Each name differs from the existing one by a letter's case or a single space. Creation is
    // off, so a name that does not match shows as GameNotFound; with it on, the client would get a
    // new session of its own.
    for (const char* other : {"eu-key-1", " eu-Key-1", "eu-Key-1 "}) {
        Client& c = net.AddClient();
        ASSERT_TRUE(c.runner.Start(NamedStart(other, false)).IsOk());
        ASSERT_TRUE(net.Until([&] { return c.shutdown.has_value(); }));
        EXPECT_EQ(c.shutdown, ShutdownReason::GameNotFound) << '"' << other << '"';
    }
}

// Starts that fail before any session: each ends in a shutdown with its reason at a later pump.
TEST(Matchmaking, StartFailuresEndInAShutdownWithAReason) {
    // Each row spoils one field of a public start. The flag connectFailed tells whether the
    // failure is also reported as a failed connection, which here goes for the two region rows;
    // bad arguments end in the shutdown alone.
    struct Case {
        const char* what;
        std::function<void(SessionStartArgs&)> change;
        ShutdownReason reason;
        bool connectFailed;
    };
    const Case cases[] = {
        {"a region the directory does not list", [](auto& a) { a.fixedRegion = "mars"; }, ShutdownReason::InvalidRegion,
         true},
        {"a region code in capitals", [](auto& a) { a.fixedRegion = "EU"; }, ShutdownReason::InvalidRegion, true},
        {"a name too long", [](auto& a) { a.sessionName = std::string(65, 'k'); }, ShutdownReason::InvalidArguments,
         false},
        {"a name with a control character", [](auto& a) { a.sessionName = "eu\x01"; }, ShutdownReason::InvalidArguments,
         false},
        {"a fourth player seat", [](auto& a) { a.playerLimit = 4; }, ShutdownReason::InvalidArguments, false},
        {"a bad property key", [](auto& a) { a.properties["IS OPEN"] = true; }, ShutdownReason::InvalidArguments,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loopback net;
        Client& client = net.AddClient();
        SessionStartArgs args = PublicStart();
        c.change(args);
        // Even a bad start returns Ok here, because its failure is delivered through the
        // callbacks.
        ASSERT_TRUE(client.runner.Start(args).IsOk());
        EXPECT_FALSE(client.shutdown) << "no callback inside the start itself";
        ASSERT_TRUE(net.Until([&] { return client.shutdown.has_value(); }));
        EXPECT_EQ(client.shutdown, c.reason);
        EXPECT_EQ(client.connectFailed.has_value(), c.connectFailed);
        EXPECT_EQ(net.Server().Stats().sessions, 0u);
    }
}

TEST(Matchmaking, ASecondStartIsRefusedAndLeavesTheSessionAlone) {
    Loopback net;
    Client& a = net.AddClient();
    ASSERT_TRUE(net.Join(a, PublicStart()));
    std::string session = a.runner.SessionName();
    // Unlike the failing starts above, this one is refused in the return value, since a shutdown
    // callback would look like the end of the running session.
    EXPECT_FALSE(a.runner.Start(NamedStart("elsewhere")).IsOk());
    // Gives a late callback time to arrive, so that the missing shutdown below means something.
    net.Settle();
    EXPECT_TRUE(a.runner.IsRunning());
    EXPECT_EQ(a.runner.SessionName(), session);
    EXPECT_FALSE(a.shutdown);
}

TEST(Matchmaking, AServerThatIsNotThereEndsInConnectFailed) {
    Client client;
    // A port nothing listens on: the server of a fresh loopback, closed again.
    std::string address;
    {
        Loopback closed;
        address = closed.Address();
    }
    client.runner.SetRegions({{"local", address}});
    ASSERT_TRUE(client.runner.Start(PublicStart()).IsOk());
    // Connecting fails by the clock, not by the number of pumps, so each round sleeps. The bound
    // allows at least 20 seconds, and the loop ends at the first shutdown.
    for (int i = 0; i < 20000 && !client.shutdown; ++i) {
        client.runner.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(client.shutdown, ShutdownReason::ConnectionTimeout);
    EXPECT_TRUE(client.connectFailed);
}

TEST(Matchmaking, ShutdownLeavesWithReasonOkAndTheOthersSeeThePlayerLeave) {
    Loopback net;
    Client& a = net.AddClient();
    Client& b = net.AddClient();
    ASSERT_TRUE(net.Join(a, PublicStart()));
    ASSERT_TRUE(net.Join(b, PublicStart()));
    NetworkId mine = net.Spawn(a, Declaration("Crate", {int32_t{0}}));
    NetworkId theirs = net.Spawn(b, Declaration("Crate", {int32_t{0}}));
    // Read while a is still in the session, to be compared later with what b records.
    PlayerId leaver = a.runner.LocalPlayer();
    a.runner.Shutdown();
    EXPECT_FALSE(a.shutdown) << "no callback inside Shutdown itself";
    // Two separate events: a's own shutdown callback, and the server's word to b that a player
    // left.
    ASSERT_TRUE(net.Until([&] { return a.shutdown && !b.left.empty(); }));
    EXPECT_EQ(a.shutdown, ShutdownReason::Ok);
    EXPECT_FALSE(a.runner.IsActive());
    // Each object went with the session, and could still tell whether this peer held it.
    EXPECT_EQ(a.despawned, (std::vector<NetworkId>{mine, theirs}));
    // Runs parallel to the despawned list: true for the crate a spawned, false for b's.
    EXPECT_EQ(a.despawnedWithAuthority, (std::vector<bool>{true, false}));
    EXPECT_EQ(b.left, std::vector<PlayerId>{leaver});
}

// The directory says which server serves a region; the server confirms a region the player fixed.
TEST(Matchmaking, AFixedRegionMustBeTheServersOwn) {
    Loopback net;
    for (bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed" : "default");
        Client& client = net.AddClient();
        // The directory calls the server "xx", which is not the server's own region. Unfixed, the
        // client follows the entry and joins; fixed, the same name is held against the server's
        // region and refused.
        client.runner.SetRegions({{"xx", net.Address()}});
        SessionStartArgs args = PublicStart();
        if (fixed) args.fixedRegion = "xx";
        ASSERT_TRUE(client.runner.Start(args).IsOk());
        ASSERT_TRUE(net.Until([&] { return client.runner.IsRunning() || client.shutdown; }));
        if (fixed) {
            EXPECT_EQ(client.shutdown, ShutdownReason::InvalidRegion);
        } else {
            EXPECT_TRUE(client.runner.IsRunning());
            // The session reports the region the server gives, not the name in the directory.
            EXPECT_EQ(client.runner.SessionRegion(), net.Server().Region());
        }
    }
}

// The server on its own thread: its members learn why when it stops, and it can stop twice.
TEST(Matchmaking, AStoppingServerEndsItsSessionsWithTheReasonServerClosing) {
    Services::SessionServer server;
    // Port 0 asks for a free port, and the result carries the one that was bound.
    auto port = server.Start("127.0.0.1:0");
    ASSERT_TRUE(port.IsOk()) << port.Error();
    EXPECT_EQ(server.Port(), port.Value());
    Client client;
    client.runner.SetRegions({{server.Region(), "127.0.0.1:" + std::to_string(port.Value())}});
    ASSERT_TRUE(client.runner.Start(PublicStart()).IsOk());
    // Pumps only the client, as the server runs by itself; the sleep gives its thread time to
    // answer. The bound allows at least five seconds, and the result tells whether the condition
    // was met.
    auto pumpUntil = [&](auto done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            client.runner.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(pumpUntil([&] { return client.runner.IsRunning(); }));
    server.Stop();
    ASSERT_TRUE(pumpUntil([&] { return client.shutdown.has_value(); }));
    EXPECT_EQ(client.shutdown, ShutdownReason::ServerClosing);
    // The client was in a session, so the loss is reported as a disconnect as well as a shutdown,
    // both with the same reason.
    EXPECT_EQ(client.disconnected, ShutdownReason::ServerClosing);
    server.Stop();
    EXPECT_EQ(server.Stats().sessions, 0u);
}
