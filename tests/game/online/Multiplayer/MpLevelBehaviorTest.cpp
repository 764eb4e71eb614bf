// The online floor's advance between peers of one process against a session server on loopback: each
// peer keeps its floor (the networked floor state, the floor controller over it, a generator over the
// shared map of empty cells) and its rider (a player character with its level behaviour). The first
// peer holds the floor; the advance is its to run and the others follow, each starting the new floor.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Trace.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/TextLabel.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/CharactersRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Registries/ElevatorCharactersRegistry.h"
#include "game/online/Multiplayer/MpGeneratorState.h"
#include "game/online/Multiplayer/MpLevelBehavior.h"
#include "game/online/Multiplayer/MpLevelState.h"
#include "game/online/Multiplayer/MpNextLevelTrigger.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/world/Level/Generator.h"
#include "game/world/Level/LevelController.h"
#include "tests/game/online/Multiplayer/MpStatePeers.h"
#include "tests/support/BusRecorder.h"

namespace {

using Engine::GameObject;
using Multiplayer::MpLevelBehavior;
using Multiplayer::MpLevelState;
using Multiplayer::NetworkedObject;

struct Floor {
    MpLevelState* state = nullptr;
    Level::LevelController* level = nullptr;
};

class MpLevelBehaviorTest : public MpTest::ProfilePeersFixture {
protected:
    // Between the cases of a table: no peers, a new session.
    void NextCase() {
        floors.clear();
        riders.clear();
        StartOver();
        Furnish();
    }

    void Furnish() override {
        // A new floor is announced once per saved profile.
        ProfilePeersFixture::Furnish();
        RegisterRider();
    }

    static void RegisterRider() {
        Engine::Templates::RegisterSpawnable("rider", [](GameObject& root) {
            root.SetTag("Player");
            root.AddComponent<MpLevelBehavior>();
            root.AddComponent<NetworkedObject>();
            root.AddComponent<Engine::CapsuleCollider>();
        });
    }

    // A peer with its floor in the session, and its rider spawned and seen by every peer so far.
    void Join() {
        MpTest::Peer& peer = AddPeer();
        Floor& floor = floors.emplace_back();
        GameObject* object = GameObject::Create(peer.root->name() + " floor", &peer.root->transform());
        floor.state = object->AddComponent<MpLevelState>();
        auto* map = object->AddComponent<Multiplayer::MpGeneratorState>();
        object->AddComponent<NetworkedObject>()->SceneId = 1;
        auto* adapter = object->AddComponent<Multiplayer::MpLevelStateBehavior>();
        adapter->State = floor.state;
        // The floor's map, shared as the online floor shares it.
        auto* rooms = object->AddComponent<Multiplayer::MpGeneratorStateBehavior>();
        rooms->State = map;
        auto* generator = object->AddComponent<Level::Generator>();
        generator->State = rooms;
        floor.level = object->AddComponent<Level::LevelController>();
        floor.level->State = adapter;
        floor.level->Generators = {generator};
        Engine::SessionStartArgs args;
        args.sessionName = "floors";
        ASSERT_TRUE(peer.runner->StartSession(args));
        ASSERT_TRUE(Until([&] { return floor.state->HasSpawned(); })) << peer.root->name() << " joins";
        riders.push_back(Spawn<MpLevelBehavior>(peers.size() - 1, "rider"));
        for (size_t i = 0; i + 1 < riders.size(); ++i) {
            ASSERT_TRUE(Until([&] { return peer.runner->Find(riders[i][0]->Id()) != nullptr; }));
            riders[i].of.push_back(peer.runner->Find(riders[i][0]->Id())->Behaviour<MpLevelBehavior>());
        }
    }

    void JoinTwoOnAReadyFloor() {
        Join();
        Join();
        FloorReady();
        ASSERT_TRUE(Until([&] { return floors[1].level->IsInit(); }));
    }

    // Rider `whose` as peer `viewer` sees it.
    MpLevelBehavior* Rider(size_t whose, size_t viewer) const { return riders[whose][viewer]; }
    MpLevelBehavior* Own(size_t peer) const { return Rider(peer, peer); }

    // The floor peer's new floor has been made.
    void FloorReady() { ASSERT_TRUE(floors[0].state->SetIsInit(true)); }

    bool Advancing() const {
        for (size_t peer = 0; peer < peers.size(); ++peer) {
            if (Own(peer)->IsAdvancing()) return true;
        }
        return false;
    }

    // Every copy of every rider carries `room`.
    void ExpectEveryoneOn(int room) {
        for (size_t whose = 0; whose < riders.size(); ++whose) {
            for (size_t viewer = 0; viewer < peers.size(); ++viewer) {
                EXPECT_EQ(Rider(whose, viewer)->RoomIndex(), room) << "rider " << whose << " seen by peer " << viewer;
            }
        }
    }

    // The advance from `from`: asked by `ask`, asked again while the new floor is being made, which
    // then is made; everyone ends one floor on, with one door closing and opening on each peer.
    void Advance(int from, const std::function<void()>& ask) {
        Testing::BusRecorder doors(Core::EventEmitter::OnDoorClose, Core::EventEmitter::OnDoorOpen);
        // Every peer starts the new floor: the floor peer making it, each other peer building it.
        std::vector<std::string> starts;
        Engine::Trace::Enable("world");
        Engine::Trace::SetOutput([&starts](std::string_view line) {
            if (line.find(R"("event":"init")") != std::string_view::npos) starts.emplace_back(line);
        });
        ask();
        ASSERT_TRUE(Until([&] { return Own(0)->RoomIndex() == from + 1; }));
        ask();  // the floor is being made: still the same advance
        Settle();
        EXPECT_TRUE(Own(0)->IsAdvancing()) << "the advance waits for the new floor";
        FloorReady();
        ASSERT_TRUE(Until([&] { return !Advancing(); }));
        Settle(120);
        ExpectEveryoneOn(from + 1);
        EXPECT_EQ(game->RoomIndex, from + 1);
        // One door closing and opening per peer.
        size_t closes = 0, opens = 0;
        for (const auto& entry : doors.Entries()) (entry.event == "OnDoorClose" ? closes : opens) += 1;
        EXPECT_EQ(closes, peers.size());
        EXPECT_EQ(opens, peers.size());
        Engine::Trace::SetOutput(nullptr);
        Engine::Trace::DisableAll();
        ASSERT_EQ(starts.size(), peers.size());
        for (const std::string& start : starts) {
            EXPECT_NE(start.find(R"("ignored":false)"), std::string::npos)
                << "a peer left without its floor: " << start;
        }
    }

    std::vector<Floor> floors;
    std::vector<MpTest::Copies<MpLevelBehavior>> riders;
};

}  // namespace

TEST_F(MpLevelBehaviorTest, EveryPlayersRequestMakesOneAdvanceThatEveryPeerFollows) {
    struct Case {
        const char* what;
        std::function<void()> ask;
    };
    const std::vector<Case> cases = {
        {"the floor peer's own trigger", [this] { Own(0)->NextLevelInit(); }},
        {"the other peer's trigger, sent to every other character", [this] { Rider(0, 1)->RpcNextLevelInit(); }},
        {"both triggers in one frame",
         [this] {
             Own(0)->NextLevelInit();
             Rider(0, 1)->RpcNextLevelInit();
         }},
        {"every character asked on every peer",
         [this] {
             for (size_t whose = 0; whose < riders.size(); ++whose) {
                 for (size_t viewer = 0; viewer < peers.size(); ++viewer) Rider(whose, viewer)->RpcNextLevelInit();
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JoinTwoOnAReadyFloor();
        Advance(0, [&] { c.ask(); });
        // Once the new floor stands, the next request is a new advance.
        Advance(1, [&] { c.ask(); });
        NextCase();
    }
}

TEST_F(MpLevelBehaviorTest, ARequestMadeOnTheFloorLeftThatArrivesOnceTheNewOneStandsIsNoSecondAdvance) {
    JoinTwoOnAReadyFloor();
    Own(0)->NextLevelInit();
    ASSERT_TRUE(Until([&] { return Own(0)->RoomIndex() == 1; }));
    FloorReady();
    ASSERT_TRUE(Until([&] { return !Own(0)->IsAdvancing(); }));
    // The other peer is still in its door's second, on the floor being left, when its own elevator asks.
    ASSERT_EQ(Own(1)->RoomIndex(), 0);
    ASSERT_TRUE(Rider(0, 1)->RpcNextLevelInit());
    Settle(150);
    FloorReady();
    ASSERT_TRUE(Until([&] { return !Advancing(); }));
    Settle(120);
    ExpectEveryoneOn(1);

    // Asked from the floor the session is on, the next advance comes as before.
    Advance(1, [&] { Rider(0, 1)->RpcNextLevelInit(); });
}

TEST_F(MpLevelBehaviorTest, AJoinerTakesTheSessionsFloorNumberAndMovesOnWithIt) {
    game->RoomIndex = 2;  // the ride has reached floor 3
    Join();
    FloorReady();
    for (size_t joiner = 1; joiner <= 2; ++joiner) {
        SCOPED_TRACE("joiner " + std::to_string(joiner));
        game->RoomIndex = 0;  // each joiner comes from the lobby with a fresh run
        Join();
        ASSERT_TRUE(Until([&] {
            for (size_t viewer = 0; viewer < peers.size(); ++viewer) {
                if (Rider(joiner, viewer)->RoomIndex() != 2) return false;
            }
            return true;
        }));
        EXPECT_EQ(game->RoomIndex, 2);
        Settle();
        ExpectEveryoneOn(2);  // the joiner's fresh number pulls nobody back
    }
    ASSERT_TRUE(Until([&] { return floors[2].level->IsInit(); }));
    Advance(2, [&] { Rider(0, 2)->RpcNextLevelInit(); });
}

TEST_F(MpLevelBehaviorTest, TheElevatorAsksOncePerStayWithEveryMachineFinishedAndEveryoneInside) {
    struct Case {
        const char* what;
        size_t rider;  // whose elevator, on that rider's peer
        int total, finished;
        size_t inElevator;
        bool advances;
        bool shown;
        const char* label;
    };
    const std::vector<Case> cases = {
        {"the floor peer's player, floor cleared", 0, 3, 3, 2, true, true, "Go to floor 2"},
        {"the other peer's player, floor cleared", 1, 3, 3, 2, true, true, "Go to floor 2"},
        {"one player alone in the elevator", 1, 3, 3, 1, false, true, "Go to floor 2"},
        {"a machine still running", 0, 3, 2, 2, false, false, ""},
        {"a floor without machines", 1, 0, 0, 2, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JoinTwoOnAReadyFloor();
        MpTest::Peer& peer = peers[c.rider];
        GameObject* registries = GameObject::Create("Registries", &peer.root->transform());
        auto* characters = registries->AddComponent<Registries::CharactersRegistry>();
        auto* elevator = registries->AddComponent<Registries::ElevatorCharactersRegistry>();
        registries->AddComponent<Registries::ControlledCharacterRegistry>();
        GameObject& own = Own(c.rider)->gameObject();
        Registries::ControlledCharacterRegistry::Add(&own);
        for (size_t whose = 0; whose < riders.size(); ++whose) {
            GameObject* seen = &Rider(whose, c.rider)->gameObject();
            characters->Characters.emplace_back(seen);
            if (c.inElevator == riders.size() || seen == &own) elevator->MainList.emplace_back(seen);
        }
        game->TotalMachines = c.total;
        game->FinishedMachines = c.finished;
        GameObject* exit = GameObject::Create("Elevator", &peer.root->transform(), false);
        auto* trigger = exit->AddComponent<Multiplayer::MpNextLevelTrigger>();
        trigger->Display = GameObject::Create("Display", &exit->transform());
        trigger->Text = trigger->Display->AddComponent<Engine::TextLabel>();
        exit->SetActive(true);
        EXPECT_EQ(trigger->Display->activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(trigger->Text->text(), c.label);
        }

        auto* body = own.GetComponent<Engine::CapsuleCollider>();
        // Another player's character on this peer never sets the elevator off.
        trigger->OnTriggerStay(*Rider(1 - c.rider, c.rider)->gameObject().GetComponent<Engine::CapsuleCollider>());
        EXPECT_FALSE(trigger->HasAsked());
        if (c.advances) {
            Advance(0, [&] { trigger->OnTriggerStay(*body); });
            EXPECT_TRUE(trigger->HasAsked()) << "until the player steps out";
            trigger->OnTriggerExit(*body);
            EXPECT_FALSE(trigger->HasAsked());
        } else {
            trigger->OnTriggerStay(*body);
            Settle(80);
            EXPECT_FALSE(trigger->HasAsked());
            EXPECT_FALSE(Advancing());
            ExpectEveryoneOn(0);
        }
        NextCase();
    }
}
