// Two or three peers of one process for the networked states, each with its own session runner, against
// a session server on loopback that the test polls between frames. A test registers small templates
// of the Mp… classes under test, spawns them on one peer and reaches each peer's copy by network id.
//
// The bus and GameState are the process's: a callback that runs "on every peer" runs once per copy,
// and the copies tell themselves apart by their objects' instance ids.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/PersistenceController.h"
#include "game/core/Registries/AlteredRegistry.h"
#include "game/core/Registries/CharactersRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Registries/LiveCharactersRegistry.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/online/Multiplayer/SessionRunner.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/game/online/Multiplayer/LoopbackSession.h"

namespace MpTest {

using Engine::GameObject;
using Multiplayer::NetworkedObject;
using Multiplayer::SessionRunner;

struct Peer {
    GameObject* root = nullptr;
    SessionRunner* runner = nullptr;
    std::vector<Engine::PlayerId> left;
    std::vector<Engine::Subscription> listening;

    Engine::PlayerId Player() const { return runner->Runner().LocalPlayer(); }
};

// Each peer's copy of one networked object, in the order the peers were added.
template <class T>
struct Copies {
    std::vector<T*> of;
    T* operator[](size_t peer) const { return of[peer]; }
};

class PeersFixture : public LoopbackSession<> {
protected:
    void SetUp() override {
        LoopbackSession::SetUp();
        game = GameObject::Create("GameState")->AddComponent<Core::GameState>();
    }

    // Between the cases of a table: a clean engine and no peers, the server kept; the next peers meet
    // in a session of their own.
    void StartOver() {
        ResetEngine();
        peers.clear();
        ++_session;
        game = GameObject::Create("GameState")->AddComponent<Core::GameState>();
    }

    Peer& AddPeer(const std::string& name) {
        Peer& peer = peers.emplace_back();
        peer.root = GameObject::Create(name, nullptr, false);
        peer.runner = AddRunner(*peer.root);
        peer.listening.push_back(
            peer.runner->OnPlayerLeft.Subscribe([&peer](Engine::PlayerId p) { peer.left.push_back(p); }));
        peer.root->SetActive(true);
        return peer;
    }
    // The next peer, named by its place: "A", "B", ...
    Peer& AddPeer() { return AddPeer(std::string(1, static_cast<char>('A' + peers.size()))); }

    // `count` more peers ("A", "B", ...), each joined to the one session in turn.
    void JoinPeers(int count) {
        for (int i = 0; i < count; ++i) {
            Peer& peer = AddPeer();
            Engine::SessionStartArgs args;
            args.sessionName = "states" + std::to_string(_session);
            args.properties = {{"VERSION", int32_t{35}}, {"IS_OPEN", true}};
            ASSERT_TRUE(peer.runner->StartSession(args));
            ASSERT_TRUE(Until([&] { return peer.runner->IsRunning(); })) << "peer " << i << " joins";
        }
    }

    // Spawns `templateName` on peer `owner` and waits until every peer has its copy bound; each
    // copy's component T.
    template <class T>
    Copies<T> Spawn(size_t owner, const std::string& templateName, Engine::Vector3 position = {}) {
        Copies<T> copies;
        Engine::Ref<NetworkedObject> mine = peers[owner].runner->Spawn(templateName, position);
        EXPECT_TRUE(mine.IsAlive()) << templateName;
        if (!mine.IsAlive()) return copies;
        const bool everywhere = Until([&] {
            if (!mine.IsAlive() || !mine->HasSpawned()) return false;
            for (Peer& peer : peers) {
                if (!peer.runner->Find(mine->Id())) return false;
            }
            return true;
        });
        EXPECT_TRUE(everywhere) << templateName << " reaches every peer";
        for (Peer& peer : peers) {
            NetworkedObject* copy = everywhere ? peer.runner->Find(mine->Id()) : nullptr;
            copies.of.push_back(copy ? copy->GetComponent<T>() : nullptr);
        }
        return copies;
    }

    Core::GameState* game = nullptr;
    std::deque<Peer> peers;

private:
    int _session = 0;
};

// Peers for the characters' own templates: the registries they list themselves in, and the state
// machine stood in for (a requested state is granted at once).
class CharacterPeersFixture : public PeersFixture {
protected:
    void SetUp() override {
        PeersFixture::SetUp();
        GameObject* registries = GameObject::Create("Registries");
        registries->AddComponent<Registries::AlteredRegistry>();
        registries->AddComponent<Registries::CharactersRegistry>();
        registries->AddComponent<Registries::LiveCharactersRegistry>();
        registries->AddComponent<Registries::ControlledCharacterRegistry>();
        Core::EventEmitter::OnStateChange.Add(&ApplyState);
    }
    void TearDown() override {
        Core::EventEmitter::OnStateChange.Remove(&ApplyState);
        PeersFixture::TearDown();
    }
    static void ApplyState(Types::State next) { Core::GameState::Current()->state = next; }
};

// Peers of a process with a saved profile open, in a directory of the test's own, over a scene the
// test furnishes for each case: Furnish opens the profile, and a test's own Furnish adds the rest.
// The profile is closed before the engine's objects go.
class ProfilePeersFixture : public PeersFixture {
protected:
    void SetUp() override {
        PeersFixture::SetUp();
        Furnish();
    }
    void TearDown() override {
        CloseProfile();
        PeersFixture::TearDown();
    }

    virtual void Furnish() { ASSERT_TRUE(Core::PersistenceController::Open(_profile.Path() / "profile.db").IsOk()); }
    static void CloseProfile() { static_cast<void>(Core::PersistenceController::Close()); }

private:
    Engine::Testing::TempDirectory _profile;
};

}  // namespace MpTest
