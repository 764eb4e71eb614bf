// The online floor's networked states between peers: the floor state's counts and the session's
// "IS_OPEN", the shared map, and the forwarded setters of the machines, switches, TVs and altered
// characters.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/Core/EventEmitter.h"
#include "game/online/Multiplayer/MpAlteredState.h"
#include "game/online/Multiplayer/MpGeneratorState.h"
#include "game/online/Multiplayer/MpLevelState.h"
#include "game/online/Multiplayer/MpMachineState.h"
#include "game/online/Multiplayer/MpSwitchState.h"
#include "game/online/Multiplayer/MpTVState.h"
#include "tests/game/online/Multiplayer/MpStatePeers.h"
#include "tests/support/BusRecorder.h"

namespace {

using Core::EventEmitter;
using Engine::GameObject;
using MpTest::Copies;
using Testing::BusRecorder;

// A template of one adapter over its networked state.
template <class Adapter, class State>
void RegisterState(const std::string& name) {
    // The lambda captures nothing, since the types come from the template parameters. In C++17 the
    // right side of an assignment runs first, so the state is added before the adapter that points
    // to it.
    Engine::Templates::RegisterSpawnable(name, [](GameObject& root) {
        root.AddComponent<Adapter>()->State = root.AddComponent<State>();
        root.AddComponent<Multiplayer::NetworkedObject>();
    });
}

class MpFloorStatesTest : public MpTest::PeersFixture {
protected:
    void SetUp() override {
        PeersFixture::SetUp();
        RegisterState<Multiplayer::MpLevelStateBehavior, Multiplayer::MpLevelState>("TestLevel");
        RegisterState<Multiplayer::MpGeneratorStateBehavior, Multiplayer::MpGeneratorState>("TestGenerator");
        RegisterState<Multiplayer::MpMachineStateBehavior, Multiplayer::MpMachineState>("TestMachine");
        RegisterState<Multiplayer::MpSwitchStateBehavior, Multiplayer::MpSwitchState>("TestSwitch");
        RegisterState<Multiplayer::MpTVStateBehavior, Multiplayer::MpTVState>("TestTV");
        RegisterState<Multiplayer::MpAlteredStateBehavior, Multiplayer::MpAlteredState>("TestAltered");
    }

    // Reads the session as this peer currently knows it. A missing entry counts as closed, so
    // false can also mean that the flag has not arrived, and std::get throws if the value is not a
    // bool.
    bool IsOpen(size_t peer) {
        const auto& properties = peers[peer].runner->Runner().SessionProperties();
        auto it = properties.find("IS_OPEN");
        return it != properties.end() && std::get<bool>(it->second);
    }
};

TEST_F(MpFloorStatesTest, MachineCountsReachEveryPeerAndTheAuthorityKeepsTheSessionOpenFlag) {
    // One peer at first, so that the events of its spawn can be counted alone and the second peer
    // arrives at a floor that already exists.
    JoinPeers(1);
    // Listening starts before the spawn on purpose, because the callbacks that spawning runs are
    // part of what is counted.
    BusRecorder bus(EventEmitter::OnMachineCountSet);
    // A leftover from an earlier floor. The new floor's count of 0 has to replace it when the
    // state spawns.
    game->FinishedMachines = 5;
    Copies<Multiplayer::MpLevelStateBehavior> first = Spawn<Multiplayer::MpLevelStateBehavior>(0, "TestLevel");
    ASSERT_TRUE(first[0]);
    EXPECT_EQ(bus.Entries().size(), 2u) << "spawning runs both count callbacks once";
    EXPECT_EQ(game->FinishedMachines, 0);

    // A second peer joins: its copy arrives spawned and raises its own two.
    JoinPeers(1);
    ASSERT_TRUE(Until([&] { return peers[1].runner->Find(first[0]->State->Id()) != nullptr; }));
    // Spawn returned before peer 1 joined, so that peer's copy is looked up by the network id both
    // copies share.
    auto* other = peers[1].runner->Find(first[0]->State->Id())->GetComponent<Multiplayer::MpLevelStateBehavior>();
    // Two from the first copy's spawn and two from this one, for the total and the finished count.
    EXPECT_EQ(bus.Entries().size(), 4u);

    // The first machine of the floor: every copy counts it, the authority closes the session.
    bus.Clear();
    first[0]->SetTotalMachinesCount(3);
    first[0]->SetFinishedMachinesCount(1);
    EXPECT_EQ(game->FinishedMachines, 1) << "the setter writes GameState at once";
    // The count and the session's flag need not arrive together, so the wait covers both.
    ASSERT_TRUE(Until([&] { return other->GetFinishedMachinesCount() == 1 && !IsOpen(1); }));
    // Gives a surplus event time to show up, which makes the count of 4 an exact one.
    Settle(5);
    EXPECT_EQ(game->TotalMachines, 3);
    EXPECT_EQ(bus.Entries().size(), 4u) << "two counts, on each of two copies";
    EXPECT_FALSE(IsOpen(0));
    EXPECT_EQ(std::get<int32_t>(peers[1].runner->Runner().SessionProperties().at("VERSION")), 35)
        << "the other properties keep their values";

    // The other peer's writes are dropped; the next floor's count of 0 opens the session again.
    other->SetFinishedMachinesCount(0);
    Settle(10);
    EXPECT_FALSE(IsOpen(0));
    EXPECT_EQ(first[0]->GetFinishedMachinesCount(), 1);
    first[0]->SetFinishedMachinesCount(0);
    ASSERT_TRUE(Until([&] { return IsOpen(1); }));
}

TEST_F(MpFloorStatesTest, FloorStateAnswersZeroBeforeSpawningAndResetsOnlyWithAuthority) {
    // Built without a session, so the adapter has to answer for a state that never spawned. The
    // two setters then part ways: the level flag is lost and the timeout is kept.
    GameObject* loose = Engine::Templates::Instantiate("TestLevel");
    auto* unspawned = loose->GetComponent<Multiplayer::MpLevelStateBehavior>();
    unspawned->SetHasLevel(true);
    unspawned->SetTimeout(2.5f);
    EXPECT_FALSE(unspawned->HasAccess());
    EXPECT_FALSE(unspawned->GetHasLevel());
    EXPECT_EQ(unspawned->GetTimeout(), 2.5f) << "the timeout is local, read without a spawn test";
    Engine::Destroy(loose);

    JoinPeers(2);
    Copies<Multiplayer::MpLevelStateBehavior> level = Spawn<Multiplayer::MpLevelStateBehavior>(0, "TestLevel");
    ASSERT_TRUE(level[1]);
    level[0]->SetLevelGenerator(2);
    level[0]->SetHasLevel(true);
    level[0]->SetIsInit(true);
    level[0]->SetTotalMachinesCount(4);
    // Both values must have reached peer 1 first, or finding them cleared after the reset would
    // show nothing.
    ASSERT_TRUE(Until([&] { return level[1]->IsInit() && level[1]->GetLevelGenerator() == 2; }));
    EXPECT_FALSE(level[1]->HasAccess());

    level[1]->StateReset();
    // If the refused reset had been sent to the authority, it would have arrived by now.
    Settle(5);
    EXPECT_TRUE(level[0]->IsInit()) << "a reset without authority does nothing";
    level[0]->StateReset();
    // The run's total is cleared within the call, while the networked count still answers 4
    // further down. A reset therefore leaves the two different until a new count is set.
    EXPECT_EQ(game->TotalMachines, 0);
    ASSERT_TRUE(Until([&] { return !level[1]->IsInit(); }));
    EXPECT_EQ(level[1]->GetLevelGenerator(), 0);
    EXPECT_FALSE(level[1]->GetHasLevel());
    EXPECT_EQ(level[1]->GetTotalMachinesCount(), 4) << "the networked counts wait for the next floor's";
}

TEST_F(MpFloorStatesTest, FloorMapKeepsItsCellsAndOnlyTheAuthorityWritesIt) {
    GameObject* loose = Engine::Templates::Instantiate("TestGenerator");
    // An unspawned map has no cells at all. After spawning it has 441, all 0, and it keeps that
    // size from then on.
    EXPECT_TRUE(loose->GetComponent<Multiplayer::MpGeneratorStateBehavior>()->GetMap().empty());
    Engine::Destroy(loose);

    JoinPeers(2);
    Copies<Multiplayer::MpGeneratorStateBehavior> g = Spawn<Multiplayer::MpGeneratorStateBehavior>(0, "TestGenerator");
    ASSERT_TRUE(g[1]);
    EXPECT_EQ(g[1]->GetMap(), std::vector<int>(441, 0));

    std::vector<int> map(441);
    // Neighbouring cells differ and the values run from 0 to 6, so cell 8 holds 1. A lost or
    // shifted cell would break the match, which a uniform map would hide.
    for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<int>(i % 7);
    // Sent by the peer without authority. The exact matches that follow leave no room for any of
    // its 3s.
    g[1]->SetMap(std::vector<int>(441, 3));
    g[0]->SetMap(map);
    ASSERT_TRUE(Until([&] { return g[1]->GetMap() == map; }));

    // A shorter map writes its entries; the later ones keep theirs.
    g[0]->SetMap({6, 6});
    std::vector<int> patched = map;
    // Cell 0 goes from 0 to 6 and cell 1 from 1 to 6, while cell 2 keeps its 2. A short map is
    // thus a patch from the start and not a replacement.
    patched[0] = patched[1] = 6;
    ASSERT_TRUE(Until([&] { return g[1]->GetMap() == patched; }));

    g[0]->ClearMap();
    ASSERT_TRUE(Until([&] { return g[1]->GetMap() == std::vector<int>(441, 0); }));
    EXPECT_EQ(g[0]->GetMap(), std::vector<int>(441, 0)) << "cleared, not emptied";

    // Placement is each peer's own; generation is shared.
    g[1]->SetPlacementDone(true);
    // Peer 1 can set this without authority, unlike the map, and sees it at once; the authority's
    // copy is not touched.
    EXPECT_TRUE(g[1]->GetPlacementDone());
    EXPECT_FALSE(g[0]->GetPlacementDone());
    g[1]->SetGenerationDone(true);
    g[0]->SetGenerationDone(true);
    ASSERT_TRUE(Until([&] { return g[1]->GetGenerationDone(); }));
}

// Each forwarded setter from a peer without authority: the caller's value is unchanged until the
// authority's write comes back, and then every peer has it.
TEST_F(MpFloorStatesTest, ForwardedWritesReachTheAuthorityAndComeBack) {
    JoinPeers(2);
    auto machine = Spawn<Multiplayer::MpMachineStateBehavior>(0, "TestMachine");
    auto tv = Spawn<Multiplayer::MpTVStateBehavior>(0, "TestTV");
    auto lights = Spawn<Multiplayer::MpSwitchStateBehavior>(0, "TestSwitch");
    auto altered = Spawn<Multiplayer::MpAlteredStateBehavior>(0, "TestAltered");
    ASSERT_TRUE(machine[1] && tv[1] && lights[1] && altered[1]);
    // Both functions take the peer as an argument, so a row can write on peer 1 and then be read
    // on either side.
    struct Case {
        const char* name;
        std::function<void(size_t peer)> write;
        std::function<bool(size_t peer)> written;
    };
    const Engine::Vector3 spot{1, 2, 3};
    // The values all differ from what the fields hold after spawning; otherwise written would be
    // true before anything was sent.
    const Case cases[] = {
        {"Progress", [&](size_t p) { machine[p]->SetProgress(0.5f); },
         [&](size_t p) { return machine[p]->GetProgress() == 0.5f; }},
        {"IsOccupied", [&](size_t p) { machine[p]->SetIsOccupied(true); },
         [&](size_t p) { return machine[p]->GetIsOccupied(); }},
        {"IsFinished", [&](size_t p) { machine[p]->SetIsFinished(true); },
         [&](size_t p) { return machine[p]->GetIsFinished(); }},
        {"OccupiedDelay", [&](size_t p) { machine[p]->SetOccupiedDelay(1.5f); },
         [&](size_t p) { return machine[p]->GetOccupiedDelay() == 1.5f; }},
        {"HasBeenEnabled", [&](size_t p) { tv[p]->SetHasBeenEnabled(true); },
         [&](size_t p) { return tv[p]->GetHasBeenEnabled(); }},
        {"EnableTime", [&](size_t p) { tv[p]->SetEnableTime(20); },
         [&](size_t p) { return tv[p]->GetEnableTime() == 20.0f; }},
        {"LightsOffTime", [&](size_t p) { lights[p]->SetLightsOffTime(15); },
         [&](size_t p) { return lights[p]->GetLightsOffTime() == 15.0f; }},
        {"HasWarningPosition", [&](size_t p) { altered[p]->SetHasWarningPosition(true); },
         [&](size_t p) { return altered[p]->GetHasWarningPosition(); }},
        {"WarningPosition", [&](size_t p) { altered[p]->SetWarningPosition(spot); },
         [&](size_t p) { return altered[p]->GetWarningPosition() == spot; }},
        {"IsHiding", [&](size_t p) { altered[p]->SetIsHiding(true); },
         [&](size_t p) { return altered[p]->GetIsHiding(); }},
    };
    for (const Case& entry : cases) {
        // No frame runs between the write and the next two checks, so both copies must still hold
        // the old value. The checks have to stay ahead of the wait, which lets the call through.
        entry.write(1);
        EXPECT_FALSE(entry.written(1)) << entry.name << ": not on the caller before the authority";
        EXPECT_FALSE(entry.written(0)) << entry.name << ": the call is sent, not run at once";
        // An EXPECT, so that one field failing does not keep the remaining rows from being tried.
        EXPECT_TRUE(Until([&] { return entry.written(0) && entry.written(1); })) << entry.name;
    }
}

TEST_F(MpFloorStatesTest, AuthorityOnlyAlteredAnimationAndTheValuesBeforeSpawning) {
    GameObject* loose = Engine::Templates::Instantiate("TestAltered");
    auto* unspawned = loose->GetComponent<Multiplayer::MpAlteredStateBehavior>();
    // Not zero, so the zero vector read back below shows that a write before spawning is dropped.
    unspawned->SetWarningPosition({4, 5, 6});
    // An altered character answers Forward both before spawning and as its first networked value,
    // where a player's character starts at Idle.
    EXPECT_EQ(unspawned->GetAnimationAction(), Types::HumanoidAnimationAction::Forward);
    EXPECT_FALSE(unspawned->GetHasWarningPosition());
    EXPECT_EQ(unspawned->GetWarningPosition(), Engine::Vector3{});
    EXPECT_FALSE(unspawned->GetIsHiding());
    Engine::Destroy(loose);

    JoinPeers(2);
    auto altered = Spawn<Multiplayer::MpAlteredStateBehavior>(0, "TestAltered");
    ASSERT_TRUE(altered[1]);
    EXPECT_EQ(altered[1]->GetAnimationAction(), Types::HumanoidAnimationAction::Forward);
    // Unlike the warning and hiding setters of this adapter, this one is not forwarded: without
    // authority the call is dropped.
    altered[1]->SetAnimationAction(Types::HumanoidAnimationAction::Bite);
    Settle(10);
    EXPECT_EQ(altered[0]->GetAnimationAction(), Types::HumanoidAnimationAction::Forward);
    altered[0]->SetAnimationAction(Types::HumanoidAnimationAction::Bite);
    ASSERT_TRUE(Until([&] { return altered[1]->GetAnimationAction() == Types::HumanoidAnimationAction::Bite; }));

    // The warning order from the other peer: both calls, in order, neither value seen before.
    altered[1]->SetWarningPosition({7, 0, 7});
    altered[1]->SetHasWarningPosition(true);
    EXPECT_FALSE(altered[1]->GetHasWarningPosition());
    EXPECT_EQ(altered[1]->GetWarningPosition(), Engine::Vector3{});
    ASSERT_TRUE(Until([&] { return altered[1]->GetHasWarningPosition(); }));
    EXPECT_EQ(altered[1]->GetWarningPosition(), (Engine::Vector3{7, 0, 7}));
}

TEST_F(MpFloorStatesTest, LightsGoOffOnceAndComeBackOnceOnEveryPeerWhileTheTimerCountsDown) {
    JoinPeers(2);
    auto lights = Spawn<Multiplayer::MpSwitchStateBehavior>(0, "TestSwitch");
    ASSERT_TRUE(lights[1]);
    // Created after the spawn, so only the switching off and on is recorded.
    BusRecorder bus(EventEmitter::OnLightToggle, EventEmitter::OnSound);
    lights[0]->SetLightsOffTime(15);
    ASSERT_TRUE(Until([&] { return lights[1]->GetLightsOffTime() == 15.0f; }));
    // Having the number is not the same as having acted on it; a frame lets both copies turn it
    // into events.
    Frame();
    EXPECT_FALSE(game->IsLightOn);
    // Two copies, each raising a toggle and then the sound, make four entries on the bus they
    // share.
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnLightToggle()", "OnSound(LightsOff)", "OnLightToggle()",
                                                     "OnSound(LightsOff)"}));
    bus.Clear();
    // Runs from 15 down to 0 and so writes 14.5, 13.5 and on to 0.5 and finally -0.5, sixteen
    // values. Only the last is below zero, so the lights may come back just there.
    for (float left = 15; left > -1; left -= 1.0f) {
        lights[0]->SetLightsOffTime(left - 0.5f);
        Frame();
    }
    ASSERT_TRUE(Until([&] { return lights[1]->GetLightsOffTime() < 0; }));
    Frame();
    EXPECT_TRUE(game->IsLightOn);
    // One toggle from each copy and no sound for the return. The fifteen writes that stayed above
    // zero raised nothing.
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnLightToggle()", "OnLightToggle()"}));
}

}  // namespace
