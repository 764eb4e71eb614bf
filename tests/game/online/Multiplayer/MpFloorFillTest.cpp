// The online floor filled by the peer that holds it, through the scene's networked spawner: the light
// switch and the vending machine once that peer's battle pass has unlocked them, and the barrels of a
// Blizzard card it holds. A peer joining afterwards finds each where the holder put it, and keeps it
// whatever its own pass says.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/templates/FloorObjects.h"
#include "content/templates/OnlineForms.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Registries/BarrelPointRegistry.h"
#include "game/core/Registries/MachinePointsRegistry.h"
#include "game/core/Registries/SpawnableRegistry.h"
#include "game/core/Registries/VendingPointsRegistry.h"
#include "game/online/Multiplayer/MpLevelState.h"
#include "game/online/Multiplayer/MpSpawner.h"
#include "game/online/Multiplayer/MpSpawnerBehavior.h"
#include "game/online/Multiplayer/MpSwitchState.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/world/Interactable/Switch.h"
#include "game/world/Interactable/Vending.h"
#include "game/world/Level/BarrelPoint.h"
#include "game/world/Level/Generator.h"
#include "game/world/Level/LevelController.h"
#include "game/world/Level/SpGeneratorState.h"
#include "game/world/Level/VendingPoint.h"
#include "tests/game/online/Multiplayer/MpStatePeers.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Multiplayer::NetworkedObject;

// Ids of the objects each peer's floor brings along, equal on every peer so that they can be
// matched. They start at 1 because SeenBy takes a SceneId of 0 to mean an object spawned during
// play.
enum SceneIds : Engine::NetworkId { FLOOR_STATE = 1, SPAWNER };

constexpr Vector3 SWITCH_SPOT{1.4f, 0, -2};
constexpr Vector3 VENDING_SPOT{4, 0, 6};
// Three spots, hence the 3 barrels expected in the Blizzard case. They differ from each other, so
// Places can count them.
const std::vector<Vector3> BARREL_SPOTS = {{-3, 0, 2}, {-3, 0, 4}, {-3, 0, 6}};

// What one peer sees of the floor's objects.
struct Seen {
    // References rather than plain pointers, because an object may be destroyed after it was
    // listed; IsAlive tells.
    std::vector<Engine::Ref<GameObject>> switches;
    std::vector<Engine::Ref<GameObject>> vending;
    std::vector<Engine::Ref<GameObject>> barrels;
    // Counts spawned objects of every kind, so it may exceed the three lists together. The joiner
    // is complete when its total equals the holder's.
    size_t total = 0;
};

// Turns positions into text, for example "4.000000 0.000000 6.000000" for the vending spot. Being
// a set, it ignores order and folds objects in the same place into one, so its size also shows
// that they stand apart. Destroyed objects are left out.
std::set<std::string> Places(const std::vector<Engine::Ref<GameObject>>& objects) {
    std::set<std::string> places;
    for (const auto& object : objects) {
        if (!object.IsAlive()) continue;
        const Vector3 at = object->transform().position();
        places.insert(std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.z));
    }
    return places;
}

class MpFloorFillTest : public MpTest::ProfilePeersFixture {
protected:
    // levels holds plain pointers to the finished case's controllers, so it is emptied before
    // starting over. Furnish comes last, to put the registries and marker spots back for the next
    // case.
    void NextCase() {
        CloseProfile();
        levels.clear();
        StartOver();
        Furnish();
    }

    // The process's registries, job queue and marker points, and the floor objects' templates.
    void Furnish() override {
        ProfilePeersFixture::Furnish();
        Content::RegisterFloorObjectTemplates();
        GameObject* scene = GameObject::Create("Floor scene");
        scene->AddComponent<Registries::MachinePointsRegistry>();
        scene->AddComponent<Registries::VendingPointsRegistry>();
        scene->AddComponent<Registries::BarrelPointRegistry>();
        scene->AddComponent<Registries::SpawnableRegistry>();
        scene->AddComponent<Common::Jobs>();
        // The marker spots have no parent, so they belong to no peer and all floors share them.
        // The position is set after the component is added and has to be read later than that.
        GameObject::Create("Vending spot")->AddComponent<Level::VendingPoint>()->transform().SetPosition(VENDING_SPOT);
        for (Vector3 spot : BARREL_SPOTS) {
            GameObject::Create("Barrel spot")->AddComponent<Level::BarrelPoint>()->transform().SetPosition(spot);
        }
    }

    // A peer with its online floor (as the online scene wires it, without rooms) in the session.
    void Join() {
        MpTest::Peer& peer = AddPeer();
        // The floor hangs below its peer's root, which keeps the objects of several peers apart in
        // the one world they share.
        GameObject* floor = GameObject::Create(peer.root->name() + " floor", &peer.root->transform());
        GameObject* shared = GameObject::Create("FloorState", &floor->transform());
        auto* state = shared->AddComponent<Multiplayer::MpLevelState>();
        shared->AddComponent<NetworkedObject>()->SceneId = FLOOR_STATE;
        GameObject* spawning = GameObject::Create("Spawner", &floor->transform());
        auto* spawner = spawning->AddComponent<Multiplayer::MpSpawner>();
        spawning->AddComponent<NetworkedObject>()->SceneId = SPAWNER;
        GameObject* switchPoint = GameObject::Create("SwitchPoint", &floor->transform());
        switchPoint->transform().SetPosition(SWITCH_SPOT);

        // Created inactive and switched on only after the state, spawner, template names and
        // switch point are in place, so that no component starts work with a link still empty.
        GameObject* go = GameObject::Create("OnlineFloor", &floor->transform(), false);
        auto* adapter = go->AddComponent<Multiplayer::MpLevelStateBehavior>();
        adapter->State = state;
        auto* rooms = go->AddComponent<Level::SpGeneratorState>();
        rooms->ResetMap();
        auto* generator = go->AddComponent<Level::Generator>();
        generator->State = rooms;
        auto* level = go->AddComponent<Level::LevelController>();
        level->State = adapter;
        auto* through = go->AddComponent<Multiplayer::MpSpawnerBehavior>();
        // The level places its objects through this adapter, which hands them to the networked
        // spawner. That is how they come to exist for other peers.
        through->Spawner = spawner;
        level->Spawner = through;
        level->Generators = {generator};
        level->Rooms = {Types::Rooms::Library};
        // Switched on in both cases. The first case still expects no barrels, so the card is what
        // decides.
        level->BlizzardBarrels = true;
        // The online variants are named here because they are what gets spawned; SeenBy later
        // finds the barrels by this same kind of name.
        level->SwitchTemplate = Content::OnlineTemplateName(Content::SWITCH_TEMPLATE);
        level->VendingTemplate = Content::OnlineTemplateName(Content::VENDING_TEMPLATE);
        level->BarrelTemplate = Content::OnlineTemplateName(Content::BARREL_TEMPLATE);
        level->SwitchPoint = switchPoint;
        go->SetActive(true);
        // Kept in joining order, so levels[0] belongs to the holder, as peers[0] does.
        levels.push_back(level);

        Engine::SessionStartArgs args;
        args.sessionName = "filled floor";
        // All peers start with the same session name, which brings them together. A failed ASSERT
        // leaves only this method, and it requires the method to return void.
        ASSERT_TRUE(peer.runner->StartSession(args));
        ASSERT_TRUE(Until([&] { return state->HasSpawned(); })) << peer.root->name() << " joins";
    }

    // Walks the objects of the peer's own runner, because the world holds those of all peers.
    // Switches and vending machines are recognised by their component, barrels by name.
    Seen SeenBy(size_t peer) const {
        Seen seen;
        for (NetworkedObject* networked : peers[peer].runner->Objects()) {
            if (!networked || networked->SceneId != 0) continue;
            GameObject& object = networked->gameObject();
            ++seen.total;
            if (object.GetComponent<Interactable::Switch>()) seen.switches.emplace_back(&object);
            if (object.GetComponent<Interactable::Vending>()) seen.vending.emplace_back(&object);
            if (object.name() == Content::OnlineTemplateName(Content::BARREL_TEMPLATE))
                seen.barrels.emplace_back(&object);
        }
        return seen;
    }

    std::vector<Level::LevelController*> levels;
};

}  // namespace

TEST_F(MpFloorFillTest, AJoinerFindsTheHoldersUnlockedMechanicsAndBlizzardBarrelsWhereTheHolderPutThem) {
    struct Case {
        const char* what;
        int exp;  // the holder's
        bool blizzard;
        size_t switches, vending, barrels;
    };
    // 99 exp is still level 1 and 100 is level 2, so the first row sits one point short of the
    // unlocks.
    const Case cases[] = {
        {"level 1, no cards: nothing of either", 99, false, 0, 0, 0},
        {"level 2 with a Blizzard card: the switch, the vending machine and the barrels", 100, true, 1, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The peers share one game object, so it can speak for only one of them at a time. The
        // holder's exp and cards must be there until its floor is filled, and are replaced before
        // the joiner arrives.
        game->SetExp(c.exp);
        game->StackCards.clear();
        if (c.blizzard) game->StackCards.push_back(Types::Cards::Blizzard);
        Join();
        // Init is asked of the holder's controller alone.
        levels[0]->Init();
        ASSERT_TRUE(Until([&] { return levels[0]->IsInit(); })) << "the holder fills its floor";
        const Seen holder = SeenBy(0);

        // The joiner's own pass has unlocked nothing and it holds no card.
        game->SetExp(0);
        game->StackCards.clear();
        Join();
        ASSERT_TRUE(Until([&] { return SeenBy(1).total == holder.total; })) << "the joiner has every floor object";
        // The totals may agree early, at once if there is nothing to fetch. The extra time would
        // reveal objects that the joiner adds by itself.
        Settle();
        const Seen joiner = SeenBy(1);
        for (const Seen* seen : {&holder, &joiner}) {
            const char* who = seen == &holder ? "holder" : "joiner";
            EXPECT_EQ(Places(seen->switches).size(), c.switches) << who;
            EXPECT_EQ(Places(seen->vending).size(), c.vending) << who;
            EXPECT_EQ(Places(seen->barrels).size(), c.barrels) << who;
        }
        // Equal counts could still hide objects in different places, so the places are compared as
        // well.
        EXPECT_EQ(Places(joiner.switches), Places(holder.switches));
        EXPECT_EQ(Places(joiner.vending), Places(holder.vending));
        EXPECT_EQ(Places(joiner.barrels), Places(holder.barrels));
        if (c.barrels) {
            std::vector<Engine::Ref<GameObject>> spots;
            // The barrels are also held against the marker spots, since two peers could agree on a
            // wrong place. Sets are compared, so it does not matter which barrel took which spot.
            for (GameObject* object : Engine::World::Current().Objects()) {
                if (object->name() == "Barrel spot") spots.emplace_back(object);
            }
            EXPECT_EQ(Places(joiner.barrels), Places(spots));
        }
        if (c.vending) {
            ASSERT_TRUE(joiner.vending[0].IsAlive());
            // Measured as a distance with a small tolerance, because the position is a float that
            // has crossed the network.
            EXPECT_LT(Vector3::Distance(joiner.vending[0]->transform().position(), VENDING_SPOT), 0.01f);
            ASSERT_TRUE(joiner.switches[0].IsAlive());
            EXPECT_LT(Vector3::Distance(joiner.switches[0]->transform().position(), SWITCH_SPOT), 0.01f);
            // The joiner's switch works the shared lights.
            auto* lights = joiner.switches[0]->GetComponent<Interactable::Switch>();
            // The joiner interacts and the holder's state is watched, which shows that the two
            // switches are one networked object and not two lookalikes.
            lights->StartInteract();
            ASSERT_TRUE(Until([&] {
                return holder.switches[0]->GetComponent<Interactable::Switch>()->State->GetLightsOffTime() > 0;
            })) << "the lights go off for the holder too";
        }
        NextCase();
    }
}
