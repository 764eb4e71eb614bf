// The floor's finished-machine count between two peers of one process against a session server on
// loopback: a machine finished on the peer without authority over the listener (and over the
// machine) is counted once the listener's authority has recounted, and every recount is announced.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/core/Core/EventEmitter.h"
#include "game/online/Multiplayer/MpMachineListener.h"
#include "game/online/Multiplayer/MpMachineState.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/online/Multiplayer/SessionRunner.h"
#include "game/world/Level/ILevelState.h"
#include "game/world/Level/LevelController.h"
#include "tests/game/online/Multiplayer/LoopbackSession.h"
#include "tests/support/BusRecorder.h"

namespace {

using Engine::GameObject;
using Multiplayer::MpMachineListener;
using Multiplayer::MpMachineState;
using Multiplayer::NetworkedObject;
using Multiplayer::SessionRunner;

// The floor state as far as the count goes: what the controller was told.
class CountingLevelState : public Level::ILevelState {
public:
    std::vector<int> finished;

    void StateReset() override {}
    bool HasAccess() override { return true; }
    int GetLevelGenerator() override { return 0; }
    void SetLevelGenerator(int) override {}
    bool GetHasLevel() override { return true; }
    void SetHasLevel(bool) override {}
    bool GetHasMachines() override { return true; }
    void SetHasMachines(bool) override {}
    int GetFinishedMachinesCount() override { return finished.empty() ? 0 : finished.back(); }
    void SetFinishedMachinesCount(int value) override { finished.push_back(value); }
    int GetTotalMachinesCount() override { return 3; }
    void SetTotalMachinesCount(int) override {}
    bool GetHasAltereds() override { return true; }
    void SetHasAltereds(bool) override {}
    bool IsInit() override { return true; }
    void SetIsInit(bool) override {}
    float GetTimeout() override { return 0; }
    void SetTimeout(float) override {}
};

struct Peer {
    SessionRunner* runner = nullptr;
    MpMachineListener* listener = nullptr;
    CountingLevelState* state = nullptr;
};

class MpMachineListenerTest : public MpTest::LoopbackSession<> {
protected:
    void SetUp() override {
        LoopbackSession::SetUp();
        Engine::Templates::RegisterSpawnable("machine", [](GameObject& root) {
            root.AddComponent<MpMachineState>();
            root.AddComponent<NetworkedObject>();
        });
    }

    // A peer with the floor's controller and the listener placed in its scene, in the session.
    Peer& AddPeer(const std::string& name) {
        Peer& peer = _peers.emplace_back();
        GameObject* root = GameObject::Create(name, nullptr, false);
        peer.runner = AddRunner(*root);
        GameObject* floor = GameObject::Create(name + "Floor", &root->transform());
        peer.state = floor->AddComponent<CountingLevelState>();
        auto* level = floor->AddComponent<Level::LevelController>();
        level->State = peer.state;
        GameObject* listening = GameObject::Create(name + "Listener", &root->transform());
        peer.listener = listening->AddComponent<MpMachineListener>();
        peer.listener->LevelController = level;
        listening->AddComponent<NetworkedObject>()->SceneId = 1;
        root->SetActive(true);
        Engine::SessionStartArgs args;
        args.sessionName = "floor";
        EXPECT_TRUE(peer.runner->StartSession(args));
        EXPECT_TRUE(Until([&] { return peer.listener->HasSpawned(); }));
        return peer;
    }

    std::deque<Peer> _peers;
};

}  // namespace

TEST_F(MpMachineListenerTest, AMachineFinishedByAPeerWithoutAuthorityIsCountedByTheListenersAuthority) {
    Peer& a = AddPeer("A");
    Peer& b = AddPeer("B");
    ASSERT_TRUE(a.listener->HasStateAuthority());
    ASSERT_FALSE(b.listener->HasStateAuthority());
    std::vector<Engine::Ref<NetworkedObject>> machines;
    for (int i = 0; i < 3; ++i) machines.emplace_back(a.runner->Spawn("machine", {float(i), 0, 0}));
    ASSERT_TRUE(Until([&] {
        for (auto& machine : machines) {
            if (!machine || !machine->HasSpawned() || !b.runner->Find(machine->Id())) return false;
        }
        return true;
    }));

    Testing::BusRecorder announced(Core::EventEmitter::OnFinishedMachinesSet);
    // B finishes the first machine: its flag goes to the machine's authority, then B's listener
    // asks the count of the listener's authority; the machine's own peer hears of it as well.
    b.runner->Find(machines[0]->Id())->Behaviour<MpMachineState>()->ChangeIsFinished(true);
    Core::EventEmitter::EmitMachineFinish();
    ASSERT_TRUE(Until([&] { return !a.state->finished.empty() && a.state->finished.back() == 1; }, 200));
    EXPECT_TRUE(b.state->finished.empty()) << "only the authority writes the count";
    EXPECT_GE(announced.Entries().size(), 1u);

    // A second, finished on the authority's own peer, is counted at once.
    machines[2]->Behaviour<MpMachineState>()->ChangeIsFinished(true);
    const size_t before = a.state->finished.size();
    Core::EventEmitter::EmitMachineFinish();
    ASSERT_GT(a.state->finished.size(), before);
    EXPECT_EQ(a.state->finished[before], 2);
    EXPECT_TRUE(Until([&] { return b.listener->FinishedMachines() == 2; }, 200)) << "B's view catches up";
}
