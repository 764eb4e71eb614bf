// One peer's networked tick in a floor of three players and nine altered characters, over the game's
// own networked states: every player character with its MpState, the altered-character hand-over
// (each player's scan of every altered character against every standing player) and the authority
// behaviours, every altered character with its MpAlteredState, agent switch and release call. The
// measured peer holds its character and the nine altered characters and writes their state each tick
// as their traits would; the two other peers run beside it in this process, against a session server
// on loopback, outside the timed part. Aim: under 100 µs per tick.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/AlteredRegistry.h"
#include "game/core/Registries/LiveCharactersRegistry.h"
#include "game/online/Multiplayer/MpAcquireAlteredBehavior.h"
#include "game/online/Multiplayer/MpAgent.h"
#include "game/online/Multiplayer/MpAlteredState.h"
#include "game/online/Multiplayer/MpAuthorityBehavior.h"
#include "game/online/Multiplayer/MpReleaseBehavior.h"
#include "game/online/Multiplayer/MpState.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/online/Multiplayer/SessionRunner.h"
#include "services/session/SessionServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using Engine::GameObject;
namespace Mp = Multiplayer;
namespace Wire = Engine::Wire;

constexpr float TICK = 1.0f / 60.0f;
constexpr int ALTEREDS = 9;

void BuildPlayer(GameObject& root) {
    root.SetTag("Player");
    auto* adapter = root.AddComponent<Mp::MpStateBehavior>();
    adapter->State = root.AddComponent<Mp::MpState>();
    root.AddComponent<Mp::MpAcquireAlteredBehavior>();
    root.AddComponent<Mp::MpAuthorityBehavior>();
    auto* networked = root.AddComponent<Mp::NetworkedObject>();
    networked->Flags = Wire::DESPAWN_WHEN_AUTHORITY_LEAVES | Wire::PLAYER_CHARACTER;
    networked->StandingProperty = static_cast<uint8_t>(adapter->State->PropertyCount());
}

void BuildAltered(GameObject& root) {
    root.AddComponent<Mp::MpAlteredStateBehavior>()->State = root.AddComponent<Mp::MpAlteredState>();
    root.AddComponent<Mp::MpAgent>();
    root.AddComponent<Mp::MpReleaseBehavior>();
    root.AddComponent<Mp::NetworkedObject>()->Flags = Wire::GUARDED_AUTHORITY | Wire::DESPAWN_BY_ID;
}

void BM_NetworkedStatesTickOfThreePlayersAndNineAltereds(benchmark::State& state) {
    Engine::World& world = Engine::World::Current();
    world.Reset();
    Engine::Templates::Register("BenchPlayer", BuildPlayer);
    Engine::Templates::Register("BenchAltered", BuildAltered);
    GameObject::Create("GameState")->AddComponent<Core::GameState>();
    GameObject* registries = GameObject::Create("Registries");
    registries->AddComponent<Registries::AlteredRegistry>();
    registries->AddComponent<Registries::LiveCharactersRegistry>();

    // Ticks here come as fast as they can, far above any real rate: no rate bound applies.
    Services::SessionServerOptions options;
    options.messagesPerSecond = 1e12;
    options.bytesPerSecond = 1e15;
    auto server = std::make_unique<Services::SessionServer>(options);
    auto port = server->Open("127.0.0.1:0");
    if (!port.IsOk()) return state.SkipWithError(port.Error().c_str());

    std::vector<Mp::SessionRunner*> peers;
    for (int i = 0; i < 3; ++i) {
        GameObject* root = GameObject::Create("Peer" + std::to_string(i), nullptr, false);
        auto* runner = root->AddComponent<Mp::SessionRunner>();
        runner->SpawnParent = &root->transform();
        runner->UseRegions({{"local", "127.0.0.1:" + std::to_string(port.Value())}});
        root->SetActive(true);
        peers.push_back(runner);
    }
    auto frame = [&] {
        world.RunFrame(TICK);
        server->Poll(0);
    };
    auto until = [&](auto done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return done();
    };
    Engine::SessionStartArgs args;
    args.sessionName = "bench";
    for (Mp::SessionRunner* peer : peers) {
        peer->StartSession(args);
        if (!until([&] { return peer->IsRunning(); })) return state.SkipWithError("a player did not join");
    }

    // Each player its character, the measured peer the altered characters; the registries hold the
    // measured peer's copies, as its own scene would.
    std::vector<Engine::Ref<Mp::NetworkedObject>> spawned;
    for (int i = 0; i < 3; ++i) {
        spawned.emplace_back(peers[static_cast<size_t>(i)]->Spawn("BenchPlayer", {static_cast<float>(i) * 4, 0, 0}));
    }
    for (int i = 0; i < ALTEREDS; ++i) spawned.emplace_back(peers[0]->Spawn("BenchAltered", {0, 0, 0}));
    const bool everywhere = until([&] {
        for (auto& object : spawned) {
            if (!object.IsAlive() || !object->HasSpawned()) return false;
            for (Mp::SessionRunner* peer : peers) {
                if (!peer->Find(object->Id())) return false;
            }
        }
        return true;
    });
    if (!everywhere) return state.SkipWithError("the objects were not all spawned");
    std::vector<Mp::MpAlteredStateBehavior*> altereds;
    std::vector<GameObject*> characters;
    for (size_t i = 0; i < spawned.size(); ++i) {
        GameObject& copy = peers[0]->Find(spawned[i]->Id())->gameObject();
        if (i < 3) {
            copy.transform().SetPosition({static_cast<float>(i) * 4, 0, 0});
            Registries::LiveCharactersRegistry::Add(&copy);
            characters.push_back(&copy);
        } else {
            copy.transform().SetPosition({static_cast<float>(i) * 0.7f, 0, 3});
            Registries::AlteredRegistry::Add(&copy);
            altereds.push_back(copy.GetComponent<Mp::MpAlteredStateBehavior>());
        }
    }
    for (int i = 0; i < 30; ++i) frame();  // the hand-over settles

    Engine::NetworkRunner& measured = peers[0]->Runner();
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        // What the altered characters' traits write on their holder each tick.
        for (size_t i = 0; i < altereds.size(); ++i) {
            altereds[i]->SetAnimationAction(tick % 2 ? Types::HumanoidAnimationAction::Forward
                                                     : Types::HumanoidAnimationAction::Run);
            altereds[i]->transform().SetPosition({static_cast<float>(i) * 0.7f, 0, 3 + std::sin(tick * 0.05f)});
        }
        peers[1]->Runner().Tick(TICK);
        peers[2]->Runner().Tick(TICK);
        server->Poll(0);
        const auto start = Clock::now();
        measured.Tick(TICK);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["held_altereds"] = [&] {
        int held = 0;
        for (auto* altered : altereds) held += altered->State->HasStateAuthority() ? 1 : 0;
        return held;
    }();
    for (Mp::SessionRunner* peer : peers) peer->Shutdown();
    world.Reset();
}
BENCHMARK(BM_NetworkedStatesTickOfThreePlayersAndNineAltereds)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
