// The online floor's machinery between peers: the networked runner, the spawner and its despawn by id,
// the item factory, the networked transform, the online toggle and the joiner's wait for the floor.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "game/core/Common/IRunnerBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/SpawnableRegistry.h"
#include "game/online/Multiplayer/MpItemsFactory.h"
#include "game/online/Multiplayer/MpRunner.h"
#include "game/online/Multiplayer/MpSpawnable.h"
#include "game/online/Multiplayer/MpSpawnableHandler.h"
#include "game/online/Multiplayer/MpSpawner.h"
#include "game/online/Multiplayer/MpSpawnerBehavior.h"
#include "game/online/Multiplayer/MpToggle.h"
#include "game/online/Multiplayer/NetworkTransform.h"
#include "game/online/Multiplayer/PlayerSpawner.h"
#include "game/world/Level/LevelController.h"
#include "game/world/Level/SpLevelState.h"
#include "tests/game/online/Multiplayer/MpStatePeers.h"
#include "tests/support/BusRecorder.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Engine::Wire::ShutdownReason;
using Multiplayer::NetworkedObject;
using Multiplayer::NetworkTransform;

// Keeps one entry per call, so the size tells how often a peer's runner drove it and the values
// tell with what time step.
class CountingBehaviour : public Common::IRunnerBehavior {
public:
    void RunnerUpdate(float deltaTime) override { ticks.push_back(deltaTime); }
    std::vector<float> ticks;
};

class MpSpawningTest : public MpTest::PeersFixture {
protected:
    void SetUp() override {
        PeersFixture::SetUp();
        // The floor test asks this registry whether a spawned crate has been entered on the other
        // peer.
        GameObject::Create("Registries")->AddComponent<Registries::SpawnableRegistry>();
        // A spawnable floor object that moves, as the online templates make them.
        Engine::Templates::RegisterSpawnable("Crate", [](GameObject& root) {
            root.AddComponent<NetworkTransform>();
            root.AddComponent<Multiplayer::MpSpawnable>()->Handler =
                root.AddComponent<Multiplayer::MpSpawnableHandler>();
            // This flag is what lets a peer that does not hold the crate have it removed by id.
            // "Keepsake" leaves it out, and the same request for one is refused.
            root.AddComponent<NetworkedObject>()->Flags = Engine::Wire::DESPAWN_BY_ID;
        });
        // A networked object that only its authority may despawn, and one without a transform.
        Engine::Templates::RegisterSpawnable("Keepsake", [](GameObject& root) {
            root.AddComponent<NetworkTransform>();
            root.AddComponent<NetworkedObject>();
        });
        Engine::Templates::RegisterSpawnable("Flat", [](GameObject& root) {
            root.AddComponent<NetworkedObject>()->Flags = Engine::Wire::DESPAWN_BY_ID;
        });
        Engine::Templates::RegisterSpawnable("Runner", [](GameObject& root) {
            auto* runner = root.AddComponent<Multiplayer::MpRunner>();
            runner->RunnerBehaviorsList.push_back(root.AddComponent<CountingBehaviour>());
            // Placed after a live entry: the runner has to step over the empty one on each pass
            // without losing the behaviour before it.
            runner->RunnerBehaviorsList.push_back(nullptr);  // a behaviour that went
            root.AddComponent<NetworkedObject>();
        });
    }

    // Each peer's floor spawner: a scene-placed networked object under its runner.
    Multiplayer::MpSpawnerBehavior* AddSpawner(MpTest::Peer& peer) {
        // Created inactive and switched on last, so that the scene id and the Spawner link are set
        // before the components start. Both peers use the same SceneId of 1, which makes their two
        // local objects the same networked object, with one authority between them.
        GameObject* go = GameObject::Create("Spawner", &peer.root->transform(), false);
        auto* spawner = go->AddComponent<Multiplayer::MpSpawner>();
        go->AddComponent<NetworkedObject>()->SceneId = 1;
        auto* behaviour = go->AddComponent<Multiplayer::MpSpawnerBehavior>();
        behaviour->Spawner = spawner;
        go->SetActive(true);
        return behaviour;
    }

    // Passes null through, so a lookup on an object that is already gone gives null and not a
    // crash. Callers that dereference the result still need a living object.
    static NetworkedObject* Networked(GameObject* object) {
        return object ? object->GetComponent<NetworkedObject>() : nullptr;
    }
};

TEST_F(MpSpawningTest, RunnerDrivesItsBehavioursOnlyOnItsAuthority) {
    JoinPeers(2);
    // The copies are indexed by peer: peer 0 spawns the object and starts with the authority, and
    // peer 1 holds a copy.
    MpTest::Copies<CountingBehaviour> counted = Spawn<CountingBehaviour>(0, "Runner");
    ASSERT_TRUE(counted[0] && counted[1]);
    Settle(10);
    ASSERT_FALSE(counted[0]->ticks.empty());
    for (float dt : counted[0]->ticks) EXPECT_FLOAT_EQ(dt, Engine::Time::fixedDeltaTime());
    EXPECT_TRUE(counted[1]->ticks.empty()) << "a peer without the runner's authority calls no behaviour";

    // Authority moved: the other peer drives them now.
    ASSERT_TRUE(counted[0]->GetComponent<NetworkedObject>()->ReleaseStateAuthority());
    ASSERT_TRUE(Until(
        [&] { return counted[0]->GetComponent<NetworkedObject>()->Object()->StateAuthority() == Engine::NO_PLAYER; }));
    ASSERT_TRUE(counted[1]->GetComponent<NetworkedObject>()->RequestStateAuthority());
    ASSERT_TRUE(Until([&] { return !counted[1]->ticks.empty(); }));
    // Taken only after peer 1 has begun to tick, so the former holder must add nothing over the
    // next ten settling steps.
    const size_t before = counted[0]->ticks.size();
    Settle(10);
    EXPECT_EQ(counted[0]->ticks.size(), before);
}

TEST_F(MpSpawningTest, FloorObjectsComeAndGoOnEveryPeerWhoeverAsks) {
    JoinPeers(2);
    Multiplayer::MpSpawnerBehavior* spawnerA = AddSpawner(peers[0]);
    Multiplayer::MpSpawnerBehavior* spawnerB = AddSpawner(peers[1]);
    ASSERT_TRUE(Until([&] {
        return spawnerA->GetComponent<NetworkedObject>()->HasSpawned() &&
               spawnerB->GetComponent<NetworkedObject>()->HasSpawned();
    }));
    // A plain object with no networked component. It serves as the parent for the crate and,
    // further down, as the example of something that counts as held locally.
    GameObject* holder = GameObject::Create("Holder", &peers[0].root->transform());

    // Held as a Ref because the despawn below destroys the object, and the test then has to see
    // that it is gone.
    Engine::Ref<GameObject> crate =
        spawnerA->Spawn("Crate", {4, 0, 2}, Engine::Quaternion::Identity(), &holder->transform());
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->transform().parent(), &holder->transform());
    // The spawner returns the local object at once. Its id is used on the other peer only after
    // the object has spawned and that peer has made its own copy.
    ASSERT_TRUE(Until(
        [&] { return Networked(crate.Get())->HasSpawned() && peers[1].runner->Find(Networked(crate.Get())->Id()); }));
    const Engine::NetworkId id = Networked(crate.Get())->Id();
    Engine::Ref<GameObject> theirs = &peers[1].runner->Find(id)->gameObject();
    EXPECT_EQ(theirs->transform().position(), (Vector3{4, 0, 2})) << "made where the spawner put it";
    EXPECT_TRUE(Registries::SpawnableRegistry::Contains(theirs.Get()));
    EXPECT_FALSE(Multiplayer::MpSpawner::HasAuthority(theirs.Get()));
    EXPECT_TRUE(Multiplayer::MpSpawner::HasAuthority(holder)) << "an object that is not networked";

    // The peer that does not hold it despawns it through the spawner's authority.
    spawnerB->Despawn(theirs.Get());
    ASSERT_TRUE(Until([&] { return !crate && !theirs; }));
    EXPECT_FALSE(Registries::SpawnableRegistry::Contains(theirs.Get()));

    // An object that is no spawnable floor object is not the spawner's to despawn by id.
    ExpectLogError("template Nothing is not one a session may make");  // nothing is made
    EXPECT_EQ(spawnerA->Spawn("Nothing", {}, {}, nullptr), nullptr);
    // Spawned straight through the runner and carrying neither MpSpawnable nor the despawn flag,
    // so the spawner has no ground for removing it on another peer's word.
    Engine::Ref<NetworkedObject> kept = peers[0].runner->Spawn("Keepsake", {});
    ASSERT_TRUE(Until([&] { return kept->HasSpawned() && peers[1].runner->Find(kept->Id()); }));
    spawnerB->Despawn(&peers[1].runner->Find(kept->Id())->gameObject());
    // A refusal changes nothing that could be waited for, so the peers run on for a while before
    // the object is checked on both.
    Settle();
    EXPECT_TRUE(kept && peers[1].runner->Find(kept->Id())) << "refused";
    EXPECT_EQ(Logged().Count("which is no spawnable floor object; refused"), 1);
    // The same object goes when the peer that holds it asks: the refusal depended on who asked.
    spawnerA->Despawn(&kept->gameObject());
    ASSERT_TRUE(Until([&] { return !kept; }));
}

// A peer names the template every other game builds for its spawn: only templates made to be spawned
// are built, whatever else the game has registered.
TEST_F(MpSpawningTest, APeersSpawnOfATemplateNoSessionMayMakeBuildsNothingElsewhere) {
    JoinPeers(2);
    // Both peers live in one process and share the template registry, so this one counter would
    // catch a build on either of them.
    int built = 0;
    Engine::Templates::Register("Backstage", [&built](GameObject& root) {
        ++built;
        root.AddComponent<NetworkedObject>();
    });
    ExpectLogError("names template 'Backstage', which no session may make");
    // Sent as a hostile peer would, past its own runner's check.
    Engine::Wire::ObjectDeclaration backstage;
    backstage.templateName = "Backstage";
    // Calls the inner runner directly. A nonzero id means the declaration was accepted for
    // sending, so the refusal under test happens where the template would be built.
    ASSERT_NE(peers[0].runner->Runner().Spawn(backstage), 0u);
    // A template that is never built gives no event to wait for. This permitted spawn, made
    // afterwards, gives the test something to wait for and shows that the refused one did not stop
    // the session.
    Engine::Ref<NetworkedObject> crate = peers[0].runner->Spawn("Crate", {});
    ASSERT_TRUE(crate);
    ASSERT_TRUE(Until([&] { return crate->HasSpawned() && peers[1].runner->Find(crate->Id()); }))
        << "the session goes on";
    EXPECT_EQ(built, 0);
    // In both games: the sender's own session runner did not make it either.
    EXPECT_EQ(Logged().Count("which no session may make"), 2);
}

TEST_F(MpSpawningTest, ItemsAreFreshNetworkedObjectsPlacedByTeleportAndGivenBackByDespawn) {
    JoinPeers(2);
    AddSpawner(peers[0]);
    AddSpawner(peers[1]);
    auto* factory =
        GameObject::Create("Items", &peers[0].root->transform(), false)->AddComponent<Multiplayer::MpItemsFactory>();
    factory->Runner = peers[0].runner;
    // Items and Templates are matched by position: Beans is made from "Crate" and Banana from
    // "Flat". The lists must keep the same length and order, and the second peer copies both so
    // that the two factories agree.
    factory->Items = {Types::Items::Beans, Types::Items::Banana};
    factory->Templates = {"Crate", "Flat"};
    // Activated only after the runner and both lists are set. The factory is created inactive for
    // this reason.
    factory->gameObject().SetActive(true);
    auto* theirFactory =
        GameObject::Create("Items", &peers[1].root->transform(), false)->AddComponent<Multiplayer::MpItemsFactory>();
    theirFactory->Runner = peers[1].runner;
    theirFactory->Items = factory->Items;
    theirFactory->Templates = factory->Templates;
    theirFactory->gameObject().SetActive(true);
    Settle();

    Engine::Ref<GameObject> beans = factory->Get(Types::Items::Beans, {1, 2, 3});
    Engine::Ref<GameObject> banana = factory->Get(Types::Items::Banana, {1, 2, 3});
    ASSERT_TRUE(beans && banana);
    // This Get makes a second Beans object, given no position, while the first is still in use. It
    // is not a lookup of the first.
    EXPECT_NE(beans.Get(), factory->Get(Types::Items::Beans)) << "no object is handed out twice";
    // "Flat" has no NetworkTransform, and the requested position is applied by teleport, so {1, 2,
    // 3} has no effect on it.
    EXPECT_EQ(banana->transform().position(), (Vector3{})) << "without a networked transform it stays at the origin";
    ASSERT_TRUE(Until(
        [&] { return Networked(beans.Get())->HasSpawned() && peers[1].runner->Find(Networked(beans.Get())->Id()); }));
    Engine::Ref<GameObject> theirBeans = &peers[1].runner->Find(Networked(beans.Get())->Id())->gameObject();
    // A separate wait, because the copy can exist on the other peer before the teleported position
    // has reached it.
    ASSERT_TRUE(Until([&] { return theirBeans->transform().position() == Vector3{1, 2, 3}; }));
    // Placing a fresh item takes exactly one teleport. Being given out does not add a second one.
    EXPECT_EQ(beans->GetComponent<NetworkTransform>()->TeleportCount(), 1);

    // Given back on the peer that does not hold it: removed from the session through the spawner.
    theirFactory->Release(Types::Items::Beans, theirBeans.Get());
    ASSERT_TRUE(Until([&] { return !beans && !theirBeans; }));
    ExpectLogError("MpItemsFactory: no template for Alarm");
    EXPECT_EQ(factory->Get(Types::Items::Alarm), nullptr);
}

TEST_F(MpSpawningTest, TransformFollowsItsAuthorityAndALateJoinerFindsItWhereItIs) {
    JoinPeers(2);
    MpTest::Copies<NetworkTransform> moved = Spawn<NetworkTransform>(0, "Keepsake", {0, 1, 0});
    ASSERT_TRUE(moved[0] && moved[1]);
    const Engine::Quaternion turn = Engine::Quaternion::AngleAxis(-130, {0, 1, 0});
    moved[0]->transform().SetPositionAndRotation({5, 1, -2}, turn);
    ASSERT_TRUE(Until([&] { return moved[1]->transform().position() == Vector3{5, 1, -2}; }));
    const Engine::Quaternion seen = moved[1]->transform().rotation();
    // A quaternion and its negation are the same turn, so the sign of the dot product is dropped.
    // For equal turns it is 1 or -1, and the absolute value is 1 either way.
    EXPECT_NEAR(std::abs(seen.x * turn.x + seen.y * turn.y + seen.z * turn.z + seen.w * turn.w), 1.0f, 1e-5f);
    // The copy does not move itself back: it is not the authority.
    moved[1]->transform().SetPosition({9, 9, 9});
    Settle(5);
    EXPECT_EQ(moved[0]->transform().position(), (Vector3{5, 1, -2}));

    JoinPeers(1);
    NetworkedObject* late = nullptr;
    // The assignment inside the condition keeps the object found, so the position below is read
    // without another wait. It must already be {5, 1, -2}, not the spawn position {0, 1, 0}.
    ASSERT_TRUE(Until([&] { return (late = peers[2].runner->Find(moved[0]->Id())) != nullptr; }));
    EXPECT_EQ(late->transform().position(), (Vector3{5, 1, -2}));
}

TEST_F(MpSpawningTest, RotationsPackIntoThreeNumbers) {
    const Engine::Quaternion cases[] = {
        Engine::Quaternion::Identity(),
        Engine::Quaternion::AngleAxis(90, {0, 1, 0}),
        Engine::Quaternion::AngleAxis(-179, {1, 0.5f, 0}),
        {0, 0.7071068f, 0, -0.7071068f},  // the same turn as +90 about y, w negative
        {0, 0, 0, 0},                     // no rotation at all reads as none
    };
    // Packing may return the negated quaternion, and the input need not have unit length, so the
    // dot product is taken as absolute and divided by the length. For {0, 0.7071, 0, -0.7071} the
    // result may be {0, -0.7071, 0, 0.7071}: the dot is -1 and the comparison sees 1. The zero
    // quaternion has no length to divide by, so its w is compared with 1 instead, which is the
    // identity.
    for (const Engine::Quaternion& q : cases) {
        const Engine::Quaternion back = NetworkTransform::UnpackRotation(NetworkTransform::PackRotation(q));
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        const float dot =
            length > 0 ? std::abs(back.x * q.x + back.y * q.y + back.z * q.z + back.w * q.w) / length : back.w;
        EXPECT_NEAR(dot, 1.0f, 1e-5f) << q.x << " " << q.y << " " << q.z << " " << q.w;
    }
}

TEST_F(MpSpawningTest, OnlineToggleKeepsAnObjectOnlyWhereItBelongs) {
    struct Case {
        bool markedOnline, gameOnline, kept;
    };
    // An object is kept exactly when its mark equals the kind of game: false with false and true
    // with true stay, and the two mixed pairs go.
    const Case cases[] = {{false, false, true}, {false, true, false}, {true, true, true}, {true, false, false}};
    for (const Case& c : cases) {
        game->IsMultiplayer = c.gameOnline;
        // Inactive until the mark is set, so the toggle does not decide on its default value.
        GameObject* go = GameObject::Create("Toggled", nullptr, false);
        go->AddComponent<Multiplayer::MpToggle>()->IsMultiplayer = c.markedOnline;
        Engine::Ref<GameObject> object = go;
        go->SetActive(true);
        Frame();
        Frame();
        EXPECT_EQ(object.IsAlive(), c.kept) << c.markedOnline << " " << c.gameOnline;
    }
}

TEST_F(MpSpawningTest, JoinerLeavesWhenTheFloorNeverComes) {
    JoinPeers(1);
    // The floor's generator state, held by the first peer.
    auto addGenerator = [](MpTest::Peer& peer) {
        GameObject* go = GameObject::Create("Generator", &peer.root->transform(), false);
        auto* state = go->AddComponent<NetworkTransform>();
        // The joiner's generator gets the same id of 2, which binds it to the state held by the
        // first peer. That is also why Find(2) below can look it up by the scene id.
        go->AddComponent<NetworkedObject>()->SceneId = 2;
        go->SetActive(true);
        return state;
    };
    addGenerator(peers[0]);
    ASSERT_TRUE(Until([&] { return peers[0].runner->Find(2) != nullptr; }));

    MpTest::Peer& joiner = AddPeer("Joiner");
    NetworkTransform* generator = addGenerator(joiner);
    GameObject* floor = GameObject::Create("Floor", &joiner.root->transform(), false);
    auto* level = floor->AddComponent<Level::LevelController>();
    level->State = floor->AddComponent<Level::SpLevelState>();
    floor->SetActive(true);
    GameObject* camera = GameObject::Create("Camera", &joiner.root->transform());
    auto* spawner = GameObject::Create("PlayerSpawner", &joiner.root->transform(), false)
                        ->AddComponent<Multiplayer::PlayerSpawner>();
    spawner->Runner = joiner.runner;
    spawner->LevelController = level;
    spawner->GeneratorState = generator;
    spawner->CameraObj = camera;
    // Short, so that the wait gives up quickly. The level on the joiner never gets a floor in this
    // test, so the limit is what ends the wait.
    spawner->FloorWaitLimit = 0.3f;
    spawner->gameObject().SetActive(true);
    // Declared before the subscription, so it is destroyed after it: the listener writes into this
    // vector by reference.
    std::vector<ShutdownReason> shutdowns;
    auto listening = joiner.runner->OnShutdown.Subscribe([&](ShutdownReason r) { shutdowns.push_back(r); });
    Testing::BusRecorder states(Core::EventEmitter::OnStateChange);

    Engine::SessionStartArgs args;
    // The name is read from the first peer's running session, so the joiner enters that one and
    // does not open its own.
    args.sessionName = peers[0].runner->Runner().SessionName();
    args.properties = {{"VERSION", int32_t{35}}, {"IS_OPEN", true}};
    ASSERT_TRUE(joiner.runner->StartSession(args));
    // The loop ends at the first shutdown. The ten seconds only stop a joiner that never leaves
    // from hanging the test, and the short sleep lets real time pass between frames.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (shutdowns.empty() && std::chrono::steady_clock::now() < end) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(generator->StateAuthority(), Engine::NO_PLAYER) << "unbound once it left";
    // Comparing the whole vector checks the reason and also that the runner reported its shutdown
    // once, not twice.
    EXPECT_EQ(shutdowns, std::vector<ShutdownReason>{ShutdownReason::ConnectionTimeout});
    EXPECT_TRUE(states.Texts().empty()) << "no Play without a floor";
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_EQ(Logged().Count("was not ready within 0.3 s; leaving the session"), 1);
}

}  // namespace
