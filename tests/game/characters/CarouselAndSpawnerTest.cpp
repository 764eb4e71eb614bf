// The menu's carousel pages through the characters round both ends and moves its camera along the
// row; the lobby's spawner keeps exactly one character there, even when asked for one it cannot make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "game/characters/Vexlos/CharacterPickScene.h"
#include "game/characters/Vexlos/CharacterSpawner.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/EngineFixture.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;
using Types::CharacterName;

namespace {

// The row is Rollie, Suk, Eg at indices 0, 1 and 2. A test sets the chosen character in the game
// state first and then switches the scene on, which places the camera for that choice.
class CarouselTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game = GameObject::Create("GameState")->AddComponent<Core::GameState>();
        // Created inactive, so that the list, the camera and its start are all filled in before
        // the component wakes and uses them.
        scene = GameObject::Create("CharacterPickScene", nullptr, false);
        pick = scene->AddComponent<Vexlos::CharacterPickScene>();
        pick->CharacterList = {CharacterName::Rollie, CharacterName::Suk, CharacterName::Eg};
        camera = GameObject::Create("Camera", &scene->transform());
        pick->Camera = camera;
        // The camera's place for index 0. Each further place in the row moves it by -2 along x.
        pick->CameraStart = {0, 1, 3};
    }

    Vector3 CameraAt() const { return camera->transform().localPosition(); }

    Core::GameState* game = nullptr;
    GameObject* scene = nullptr;
    Vexlos::CharacterPickScene* pick = nullptr;
    GameObject* camera = nullptr;
};

TEST_F(CarouselTest, PagingWrapsRoundBothEndsAndMovesTheCameraToTheChosenCharacter) {
    game->Character = CharacterName::Eg;
    scene->SetActive(true);
    // Eg has index 2: 0 - 2 * 2 = -4.
    EXPECT_EQ(CameraAt(), (Vector3{-4, 1, 3}));
    // Starts recording after the scene is open, so that only the paging below is counted.
    Testing::BusRecorder bus(EventEmitter::OnCharacterSet);

    // From index 2 the next one wraps to 0; the step back after it wraps from 0 to 2 again.
    EventEmitter::EmitNextCharacter();
    EXPECT_EQ(game->Character, CharacterName::Rollie);
    EXPECT_EQ(CameraAt(), (Vector3{0, 1, 3}));
    EventEmitter::EmitPrevCharacter();
    EXPECT_EQ(game->Character, CharacterName::Eg);
    EventEmitter::EmitPrevCharacter();
    EXPECT_EQ(game->Character, CharacterName::Suk);
    EXPECT_EQ(CameraAt(), (Vector3{-2, 1, 3}));
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"OnCharacterSet", "OnCharacterSet", "OnCharacterSet"}));

    // Hidden with the menu, it no longer pages.
    scene->SetActive(false);
    // Still listening, the carousel would move from Suk to Eg here.
    EventEmitter::EmitNextCharacter();
    EXPECT_EQ(game->Character, CharacterName::Suk);
}

TEST_F(CarouselTest, ACharacterNotInTheRowPutsTheCameraBeforeItAndPagesOnToTheFirst) {
    game->Character = CharacterName::Celestia;
    scene->SetActive(true);
    // A character outside the row acts as index -1: the camera stands at 0 + 2 = 2, and the next
    // page lands on index 0.
    EXPECT_EQ(CameraAt(), (Vector3{2, 1, 3}));
    EventEmitter::EmitNextCharacter();
    EXPECT_EQ(game->Character, CharacterName::Rollie);
}

// The spawner works on two stub templates whose only component notes where it stood on waking, so
// placement is tested without the real characters.
class SpawnerTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (const char* name : {"LobbyRollie", "LobbySuk"}) {
            Engine::Templates::Register(name, [this](GameObject& root) {
                // What its components see when they wake: the pose it was placed at.
                root.AddComponent<PoseAtWake>()->journal = &journal;
            });
        }
        lobby = GameObject::Create("Lobby");
        // Away from the origin, so that world and local positions differ: (11, 0, 2) in the world
        // is (1, 0, 2) under the lobby, and mixing them up would show.
        lobby->transform().SetPosition({10, 0, 0});
        spawner = GameObject::Create("CharacterSpawner")->AddComponent<Vexlos::CharacterSpawner>();
        // The two lists run in parallel: the template at an index belongs to the name at the same
        // index.
        spawner->CharacterNames = {CharacterName::Rollie, CharacterName::Suk};
        spawner->CharacterTemplates = {"LobbyRollie", "LobbySuk"};
    }

    struct PoseAtWake : Engine::Component {
        std::vector<Vector3>* journal = nullptr;
        // A wake that comes before the journal is handed over records nothing.
        void OnEnable() override {
            if (journal) journal->push_back(transform().position());
        }
    };

    // Destruction is deferred, so a replaced character can still hang under the lobby for a while;
    // those on their way out are not counted.
    std::vector<GameObject*> Characters() const {
        std::vector<GameObject*> found;
        for (int i = 0; i < lobby->transform().childCount(); ++i) {
            GameObject& child = lobby->transform().GetChild(i)->gameObject();
            if (!child.IsBeingDestroyed()) found.push_back(&child);
        }
        return found;
    }

    std::vector<Vector3> journal;
    GameObject* lobby = nullptr;
    Vexlos::CharacterSpawner* spawner = nullptr;
};

TEST_F(SpawnerTest, SpawnPlacesTheCharacterUnderTheLobbyBeforeItWakesAndReplacesTheLastOne) {
    EXPECT_EQ(Vexlos::CharacterSpawner::Current(), spawner);
    GameObject* first =
        spawner->Spawn(CharacterName::Rollie, {11, 0, 2}, Quaternion::Euler(0, 90, 0), &lobby->transform());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().parent(), &lobby->transform());
    EXPECT_EQ(first->transform().position(), (Vector3{11, 0, 2}));
    // The last pose noted at a wake is already the requested one, so components never see the
    // character at the template's own place first.
    EXPECT_EQ(journal.back(), (Vector3{11, 0, 2}));

    // Picking another character in the lobby: the new one stands where the old one stood.
    first->transform().SetPosition({12, 0, 3});
    // The event carries only a name; position, rotation and parent must come from the character
    // standing there now. It was moved after its spawn, so reusing the pose given to Spawn would
    // fail below.
    EventEmitter::EmitRespawn(CharacterName::Suk);
    Step();
    // Must hold before front() is read, which is undefined on an empty vector.
    ASSERT_EQ(Characters().size(), 1u);
    GameObject* second = Characters().front();
    EXPECT_EQ(second->name(), "LobbySuk");
    EXPECT_EQ(second->transform().position(), (Vector3{12, 0, 3}));
    EXPECT_EQ(Quaternion::Angle(second->transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.0f);
    EXPECT_EQ(spawner->instance(), second);
}

TEST_F(SpawnerTest, RespawnBeforeAnySpawnIsLoggedAndMakesNothing) {
    ExpectLogError("Respawn of Suk before any character was spawned");
    EXPECT_EQ(spawner->Respawn(CharacterName::Suk), nullptr);
    Step();
    EXPECT_TRUE(Characters().empty());
}

TEST_F(SpawnerTest, ACharacterMissingFromTheListsIsLoggedAndTheOneThereStays) {
    GameObject* rollie = spawner->Spawn(CharacterName::Rollie, {10, 0, 0}, Quaternion::Identity(), &lobby->transform());
    // Listed without a template of that name is the same slip as not listed at all.
    spawner->CharacterNames.push_back(CharacterName::Eg);
    // Added to both lists to keep them the same length.
    spawner->CharacterTemplates.push_back("NoSuchTemplate");
    // Pigi is in neither list, Eg is listed but its template is not registered. Both must end in
    // the same error.
    for (CharacterName missing : {CharacterName::Pigi, CharacterName::Eg}) {
        SCOPED_TRACE(std::string(Engine::ToString(missing)));
        ExpectLogError("no template for the character " + std::string(Engine::ToString(missing)));
        EventEmitter::EmitRespawn(missing);
        Step();
        // The same object has to be there still, not a fresh copy of it: the old character may go
        // only once the new one can be made. The frame before lets a deferred destruction show.
        EXPECT_EQ(Characters(), (std::vector<GameObject*>{rollie}));
        EXPECT_EQ(spawner->instance(), rollie);
    }
}

}  // namespace
