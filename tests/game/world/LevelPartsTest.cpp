// The parts around the floor controller: the single-player floor state, the spawner and the spawnable
// part, the floor's character spawner, character spawn points and the battle-pass room map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/core/Registries/SpawnableRegistry.h"
#include "game/world/Level/BpRoomController.h"
#include "game/world/Level/CharacterSpawnPoint.h"
#include "tests/game/world/LevelTestSupport.h"
#include "tests/support/BusRecorder.h"

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;
using Level::LevelController;
using Testing::BusRecorder;
using Types::BpRoomName;
using Types::CharacterName;

namespace {

// Notes where its object stands each time it is enabled.
class PoseOnEnable : public Engine::Component {
public:
    // Static because the recorders are added inside the template builders, where a test holds no
    // pointer to them. It outlives every object and is shared by all tests, so SetUp empties it;
    // the tests read back(), the latest enable.
    static inline std::vector<std::string> seen;

protected:
    // Takes the world position, as text, so that expectations can be plain strings such as "(1, 2,
    // 3)".
    void OnEnable() override { seen.push_back(BusRecorder::ArgText(transform().position())); }
};

// Adds two character templates to the floor fixture, each carrying a pose recorder, so a test can
// tell both which model was made and where it stood when it was enabled.
class LevelPartsTest : public Testing::FloorFixture {
protected:
    void SetUp() override {
        FloorFixture::SetUp();
        PoseOnEnable::seen.clear();
        for (const char* name : {"Rollie model", "Suk model"}) {
            Engine::Templates::Register(name, [](GameObject& root) {
                // This built-in position matches none of the positions the tests ask for. An
                // object enabled before it was placed would record "(0, 5, 0)" and fail the pose
                // checks.
                root.transform().SetPosition({0, 5, 0});
                root.AddComponent<PoseOnEnable>();
            });
        }
    }
};

TEST_F(LevelPartsTest, TheSinglePlayerStateResetsTheFloorAndGameStateCountsButKeepsTheTimeout) {
    auto* state = GameObject::Create("State")->AddComponent<Level::SpLevelState>();
    EXPECT_TRUE(state->HasAccess());
    // Each value set here differs from what is expected after the reset, so a setter or a reset
    // that did nothing would be noticed.
    state->SetLevelGenerator(2);
    state->SetHasLevel(true);
    state->SetHasMachines(true);
    state->SetHasAltereds(true);
    state->SetIsInit(true);
    state->SetTimeout(0.5f);
    state->SetTotalMachinesCount(4);
    state->SetFinishedMachinesCount(3);
    EXPECT_EQ(game->TotalMachines, 4) << "the counts are the ones the display and the exits read";
    EXPECT_EQ(game->FinishedMachines, 3);
    game->FinishedMachines = 4;  // as a machine finishing does
    // The write went straight to the game state and is read back through the floor state, so the
    // floor state must not hold a count of its own.
    EXPECT_EQ(state->GetFinishedMachinesCount(), 4);

    state->StateReset();
    EXPECT_EQ(state->GetLevelGenerator(), 0);
    // One flag left set is enough to fail this, though the failure does not tell which.
    EXPECT_FALSE(state->GetHasLevel() || state->GetHasMachines() || state->GetHasAltereds() || state->IsInit());
    EXPECT_EQ(game->TotalMachines, 0);
    EXPECT_EQ(game->FinishedMachines, 0);
    EXPECT_EQ(state->GetTimeout(), 0.5f);
}

TEST_F(LevelPartsTest, TheSpawnerEnablesANewObjectOnlyOnceItStandsAtItsPose) {
    auto* spawner = GameObject::Create("Spawner")->AddComponent<Level::SpSpawner>();
    GameObject* parent = GameObject::Create("Parent");
    // The parent stands away from the origin to tell world from local coordinates: if the spawner
    // took (1, 2, 3) as local, the object would end up at (11, 2, 3).
    parent->transform().SetPosition({10, 0, 0});
    const Quaternion turned = Quaternion::Euler({0, 90, 0});

    GameObject* object = spawner->Spawn("Rollie model", {1, 2, 3}, turned, &parent->transform());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->transform().parent(), &parent->transform());
    EXPECT_EQ(object->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(object->transform().rotation() == turned);
    EXPECT_EQ(PoseOnEnable::seen.back(), "(1, 2, 3)") << "what it sets up on enable starts from its pose";
    EXPECT_TRUE(object->activeSelf());

    spawner->Despawn(object);
    EXPECT_TRUE(object->IsDestroying());
    // A null object is accepted and nothing happens; there is no result to check beyond the call
    // returning.
    spawner->Despawn(nullptr);

    // The expected error is announced before the call that logs it. An unknown template name gives
    // that error and a null result.
    ExpectLogError("Nowhere");
    EXPECT_EQ(spawner->Spawn("Nowhere", {}, Quaternion::Identity(), nullptr), nullptr);
}

TEST_F(LevelPartsTest, ASpawnableIsListedFromItsStartUntilDestroyedAndDespawnsThroughTheFloorStartedLast) {
    WithoutRooms();
    // The first floor's controller could not despawn anything.
    LevelController* first = MakeController([](LevelController& c) { c.SwitchTemplate.clear(); });
    first->Spawner = nullptr;
    LevelController* last = MakeController();
    first->Init();
    // The last controller is both made and initialised second, so the despawn below has to reach
    // it and not the first one, which has no spawner.
    last->Init();
    GameObject* object = Engine::Templates::Instantiate("Machine");
    // A reference to the live list, so the later checks see entries come and go without fetching
    // it again.
    auto& listed = Registries::SpawnableRegistry::Current()->MainList;
    EXPECT_TRUE(listed.empty()) << "listed when it starts, not when it is made";
    Frames();
    ASSERT_EQ(listed.size(), 1u);

    // Drops what was traced so far, so the count of one below covers this despawn alone.
    trace.clear();
    object->GetComponent<Level::ISpawnable>()->Despawn();
    EXPECT_TRUE(object->IsDestroying());
    EXPECT_EQ(Traced("despawn").size(), 1u);
    // The object is marked as being destroyed at once, but its removal from the list is checked
    // only after frames have run.
    Frames();
    EXPECT_TRUE(listed.empty());

    // With no floor controller left it still goes, and says why.
    Engine::Destroy(&first->gameObject());
    Engine::Destroy(&last->gameObject());
    GameObject* stray = Engine::Templates::Instantiate("Machine");
    // Lets the stray object start once both controllers have been destroyed.
    Frames();
    stray->GetComponent<Level::ISpawnable>()->Despawn();
    EXPECT_TRUE(stray->IsDestroying());
    EXPECT_EQ(Logged().Count("no floor controller"), 1);
}

TEST_F(LevelPartsTest, TheFloorsCharacterSpawnerMakesTheChosenCharactersTemplateThroughItsSpawner) {
    // Made inactive so that the spawner and both lists are in place before the component is
    // enabled.
    GameObject* go = GameObject::Create("Characters", nullptr, false);
    auto* characters = go->AddComponent<Level::CharacterSpawner>();
    characters->Spawner = go->AddComponent<Level::SpSpawner>();
    characters->CharacterNames = {CharacterName::Rollie, CharacterName::Suk, CharacterName::Rollie};
    // The lists pair up by index. Rollie stands at 0 with "Rollie model" and again at 2 with "Suk
    // model"; if the later entry won, no Rollie model would be made.
    characters->CharacterTemplates = {"Rollie model", "Suk model", "Suk model"};
    go->SetActive(true);

    GameObject* suk = characters->Spawn(CharacterName::Suk, {4, 0, 4}, Quaternion::Identity());
    ASSERT_NE(suk, nullptr);
    EXPECT_EQ(suk->name(), "Suk model");
    EXPECT_EQ(suk->transform().parent(), nullptr);
    EXPECT_EQ(suk->transform().position(), (Vector3{4, 0, 4}));
    ASSERT_NE(characters->Spawn(CharacterName::Rollie, {}, Quaternion::Identity()), nullptr);
    EXPECT_EQ(Count("Rollie model"), 1) << "a character's first entry counts";

    // A character whose model is not made yet: a warning, and the floor plays on.
    EXPECT_EQ(characters->Spawn(CharacterName::Eg, {}, Quaternion::Identity()), nullptr);
    // Only a warning here, so no error is announced beforehand; the character spawn point below
    // logs an error in the same situation.
    EXPECT_EQ(Logged().Find(Engine::LogLevel::Warning, "no template for the character Eg").empty(), false);
}

TEST_F(LevelPartsTest, ACharacterSpawnPointMakesTheChosenCharacterUnderItsParentUnlessItIsManual) {
    GameObject* lobby = GameObject::Create("Lobby");
    lobby->transform().SetPosition({0, 0, 10});
    // Builds a point under the lobby and activates it last, because a point that is not manual
    // spawns as soon as it is enabled and needs its position, lists and flag by then.
    const auto makePoint = [&](bool manual) {
        GameObject* go = GameObject::Create(manual ? "Manual point" : "Point", &lobby->transform(), false);
        go->transform().SetLocalPosition({1, 0, 0});
        auto* point = go->AddComponent<Level::CharacterSpawnPoint>();
        point->CharacterNames = {CharacterName::Rollie, CharacterName::Suk};
        point->CharacterTemplates = {"Rollie model", "Suk model"};
        point->IsManual = manual;
        go->SetActive(true);
        return point;
    };
    // Has to be chosen before the point is made, since enabling the point spawns the character at
    // once.
    game->Character = CharacterName::Suk;
    makePoint(false);
    const std::vector<GameObject*> suks = Live("Suk model");
    ASSERT_EQ(suks.size(), 1u) << "spawned as the point is enabled";
    EXPECT_EQ(suks[0]->transform().parent(), &lobby->transform());
    // The local offset (1, 0, 0) under a lobby at (0, 0, 10) gives this world position.
    EXPECT_EQ(suks[0]->transform().position(), (Vector3{1, 0, 10}));
    EXPECT_EQ(PoseOnEnable::seen.back(), "(1, 0, 10)");

    Level::CharacterSpawnPoint* manual = makePoint(true);
    EXPECT_EQ(Count("Suk model"), 1);
    // Changed after the manual point was enabled with Suk chosen: getting a Rollie shows that the
    // character is read at the moment of spawning.
    game->Character = CharacterName::Rollie;
    ASSERT_NE(manual->Spawn(), nullptr);
    EXPECT_EQ(Count("Rollie model"), 1);

    game->Character = CharacterName::Celestia;
    ExpectLogError("no template for the character Celestia");
    EXPECT_EQ(manual->Spawn(), nullptr);
}

TEST_F(LevelPartsTest, BattlePassRoomsLeadToTheirControllerOrTheirState) {
    WithoutRooms();
    LevelController* departmentA = MakeController();
    GameObject* go = GameObject::Create("Rooms", nullptr, false);
    auto* rooms = go->AddComponent<Level::BpRoomController>();
    rooms->BpRoomWithController = {BpRoomName::DepartmentA};
    rooms->LevelControllers = {departmentA};
    rooms->BpRoomWithState = {BpRoomName::Lobby, BpRoomName::ZurezorChallenge};
    rooms->States = {Types::State::LobbyInit, Types::State::ZurezorChallengeInit};
    go->SetActive(true);

    struct Case {
        BpRoomName room;
        bool hasController;
    };
    // DepartmentB is in neither list and the other two false cases have only a state; asking about
    // them answers false without an error, unlike GetController below.
    for (const Case& c : {Case{BpRoomName::DepartmentA, true}, Case{BpRoomName::Lobby, false},
                          Case{BpRoomName::ZurezorChallenge, false}, Case{BpRoomName::DepartmentB, false}}) {
        EXPECT_EQ(rooms->HasController(c.room), c.hasController) << Engine::ToString(c.room);
    }
    EXPECT_EQ(rooms->GetController(BpRoomName::DepartmentA), departmentA);
    EXPECT_EQ(rooms->GetState(BpRoomName::ZurezorChallenge), Types::State::ZurezorChallengeInit);

    ExpectLogError("the room Lobby has no floor controller");
    EXPECT_EQ(rooms->GetController(BpRoomName::Lobby), nullptr);
    ExpectLogError("the room DepartmentB leads to no state");
    // State::None is the answer for a room with no state, as nullptr is for one with no
    // controller.
    EXPECT_EQ(rooms->GetState(BpRoomName::DepartmentB), Types::State::None);
}

TEST_F(LevelPartsTest, BattlePassListsThatDoNotPairUpAreReportedWhenTheRoomMapWakes) {
    GameObject* go = GameObject::Create("Rooms", nullptr, false);
    auto* rooms = go->AddComponent<Level::BpRoomController>();
    // Two mismatches at once: Lobby appears at 0 and 1, and DepartmentC at 2 has no state to pair
    // with.
    rooms->BpRoomWithState = {BpRoomName::Lobby, BpRoomName::Lobby, BpRoomName::DepartmentC};
    rooms->States = {Types::State::LobbyInit, Types::State::Menu};
    ExpectLogError("3 rooms but 2 states");
    ExpectLogError("the room Lobby is listed twice among the states");
    // The lists are checked during this activation, so both errors are announced before it.
    go->SetActive(true);
    // The map still answers after the reports, and the first Lobby entry wins: index 0 gives
    // LobbyInit, not the Menu at index 1.
    EXPECT_EQ(rooms->GetState(BpRoomName::Lobby), Types::State::LobbyInit);
}

}  // namespace
