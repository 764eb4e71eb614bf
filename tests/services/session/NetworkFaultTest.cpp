#include <gtest/gtest.h>

#include "tests/services/session/LossyForwarder.h"
#include "tests/services/session/SessionTestSupport.h"

using namespace SessionTest;

// Every peer behind a forwarder that loses a tenth of the datagrams and reorders the rest: the
// writes still arrive, each of them, in order, and once the loss stops every peer holds the same values.
TEST(NetworkFault, UnderLossAndReorderingEveryWriteArrivesInOrder) {
    Loopback net;
    std::vector<std::unique_ptr<LossyForwarder>> forwarders;
    std::vector<Client*> clients;
    for (uint32_t i = 0; i < 3; ++i) {
        forwarders.push_back(std::make_unique<LossyForwarder>(net.Port(), 100 + i));
        LossyForwarder* forwarder = forwarders.back().get();
        net.OnStep([forwarder] { forwarder->Pump(); });
        clients.push_back(&net.AddClient(forwarder->Address()));
    }
    for (Client* client : clients) ASSERT_TRUE(net.Join(*client, PublicStart()));
    ASSERT_EQ(net.Server().Stats().sessions, 1u);
    std::vector<NetworkId> ids;
    for (Client* client : clients) ids.push_back(net.Spawn(*client, Declaration("State", {int32_t{0}, Vector3{}})));

    // What each peer saw of the others' counters, in the order it saw it.
    std::map<std::pair<int, NetworkId>, std::vector<int32_t>> seen;
    for (int i = 0; i < 3; ++i) {
        for (NetworkId id : ids) {
            clients[i]->runner.Find(id)->OnChanged(
                0, [&seen, i, id](NetworkObject& o) { seen[std::make_pair(i, id)].push_back(o.GetInt(0)); });
        }
    }
    for (auto& forwarder : forwarders) forwarder->SetLoss(0.1, 3);
    std::vector<int32_t> written;
    for (int32_t tick = 1; tick <= 120; ++tick) {
        for (int i = 0; i < 3; ++i) {
            NetworkObject* own = clients[i]->runner.Find(ids[i]);
            ASSERT_TRUE(own->Set(0, tick));
            ASSERT_TRUE(own->Set(1, Vector3{float(tick), float(i), 0}));
        }
        written.push_back(tick);
        net.Step();
    }
    for (auto& forwarder : forwarders) {
        EXPECT_GT(forwarder->Dropped(), 10u);
        forwarder->SetLoss(0, 0);
    }
    auto settled = [&] {
        for (Client* client : clients) {
            for (int i = 0; i < 3; ++i) {
                NetworkObject* object = client->runner.Find(ids[i]);
                if (!object || object->GetInt(0) != 120 || object->GetVector(1).y != float(i)) return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(net.Until(settled, 20000));
    for (int i = 0; i < 3; ++i) {
        for (NetworkId id : ids) EXPECT_EQ((seen[std::make_pair(i, id)]), written) << "peer " << i << " object " << id;
    }
}

// A peer that goes silent (its process killed): the server lets it go after the timeout; its
// character is despawned and its other objects wait, reporting it, for a remaining peer to take.
TEST(NetworkFault, ASilentPeerLeavesAfterTheTimeoutAndItsObjectsAreHandedOver) {
    Services::SessionServerOptions options;
    options.peerTimeoutMs = 1000;
    Loopback net(options);
    LossyForwarder forwarder(net.Port(), 7);
    net.OnStep([&] { forwarder.Pump(); });
    Client& doomed = net.AddClient(forwarder.Address());
    Client& a = net.AddClient();
    Client& b = net.AddClient();
    ASSERT_TRUE(net.Join(doomed, PublicStart()));
    ASSERT_TRUE(net.Join(a, PublicStart()));
    ASSERT_TRUE(net.Join(b, PublicStart()));
    NetworkId character =
        net.Spawn(doomed, Declaration("Character", {true}, PLAYER_CHARACTER | DESPAWN_WHEN_AUTHORITY_LEAVES, 0));
    NetworkId altered = net.Spawn(doomed, Declaration("Altered", {Vector3{}}, GUARDED_AUTHORITY));
    net.Spawn(b, Declaration("Character", {true}, PLAYER_CHARACTER | DESPAWN_WHEN_AUTHORITY_LEAVES, 0));
    PlayerId gone = doomed.runner.LocalPlayer();

    forwarder.Cut();
    ASSERT_TRUE(net.Until([&] { return a.left.size() == 1 && b.left.size() == 1; }, 20000));
    EXPECT_EQ(a.left, std::vector<PlayerId>{gone});
    EXPECT_FALSE(a.runner.Find(character));
    ASSERT_TRUE(a.runner.Find(altered));
    EXPECT_EQ(a.runner.Find(altered)->StateAuthority(), gone);
    EXPECT_TRUE(a.runner.Find(altered)->AuthorityLeft());
    ASSERT_TRUE(b.runner.RequestStateAuthority(altered));
    ASSERT_TRUE(net.Until([&] { return a.runner.Find(altered)->StateAuthority() == b.runner.LocalPlayer(); }));
    EXPECT_TRUE(b.runner.HasStateAuthority(altered));
}
