// The rooms-pass scene's presenter with stand-in models: the focused room's model on the spawn
// point, replaced on each focus change; the effects and the flute for a room of the level just
// reached and for no other; the turntable turning at its pace; a room without a model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Battlepass/BpRoomRenderer.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/support/BusRecorder.h"

using Battlepass::BpRoomRenderer;
using Engine::GameObject;
using Types::BpRoomName;

namespace {

class BpRoomRendererTest : public Testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        game = MakeGameState();
        for (const char* name : {"A", "B", "C"}) {
            Engine::Templates::Register(std::string("Room.") + name, [](GameObject&) {});
        }
        scene = GameObject::Create("BpRoomsScene", nullptr, false);
        renderer = scene->AddComponent<BpRoomRenderer>();
        renderer->Names = {BpRoomName::DepartmentA, BpRoomName::DepartmentB, BpRoomName::DepartmentC};
        renderer->Templates = {"Room.A", "Room.B", "Room.C"};
        table = GameObject::Create("SpawnContainer", &scene->transform());
        renderer->SpawnContainer = table;
        renderer->SpawnPoint = GameObject::Create("SpawnPoint", &table->transform());
        renderer->Effects = GameObject::Create("Effects", &scene->transform());
    }
    void Level(int exp, int prevExp) {
        game->SetExp(exp);
        game->PrevExp = prevExp;
    }
    void Focus(int index) {
        game->SetBpRoomIndex(index);
        Core::EventEmitter::EmitBpRoomIndexSet();
    }
    std::string ShownName() const { return renderer->Shown() ? renderer->Shown()->name() : "none"; }

    Core::GameState* game = nullptr;
    GameObject* scene = nullptr;
    GameObject* table = nullptr;
    BpRoomRenderer* renderer = nullptr;
};

}  // namespace

TEST_F(BpRoomRendererTest, TheFocusedRoomsModelStandsOnTheTableAndFollowsTheFocus) {
    Level(8000, 8000);
    game->SetBpRoomIndex(1);
    scene->SetActive(true);
    EXPECT_EQ(ShownName().rfind("Room.B", 0), 0u) << ShownName();
    for (const auto& [index, model] : {std::pair{0, "Room.A"}, std::pair{2, "Room.C"}, std::pair{1, "Room.B"}}) {
        SCOPED_TRACE(model);
        Focus(index);
        Step();
        EXPECT_EQ(ShownName().rfind(model, 0), 0u) << ShownName();
        EXPECT_EQ(renderer->Shown()->transform().parent(), &renderer->SpawnPoint->transform());
        EXPECT_EQ(renderer->SpawnPoint->transform().childCount(), 1) << "the model before is gone";
        EXPECT_FALSE(renderer->Effects->activeSelf());
    }
    // A room without a model shows nothing, and says so.
    ExpectLogError("no model for the room ZurezorChallenge");
    Focus(3);
    EXPECT_EQ(renderer->Shown(), nullptr);

    // The table turns 15 degrees a second, whatever is shown.
    const float before = table->transform().localEulerAngles().y;
    Step(50, 0.02);
    EXPECT_NEAR(Engine::Mathf::DeltaAngle(before, table->transform().localEulerAngles().y), 15.0f, 0.5f);
}

TEST_F(BpRoomRendererTest, ARoomOfTheLevelJustReachedComesWithItsEffectsAndTheFlute) {
    Level(300, 100);  // level 3 just reached: Department B is its room
    game->SetBpRoomIndex(1);
    Testing::BusRecorder sounds(Core::EventEmitter::OnSound);
    scene->SetActive(true);
    EXPECT_TRUE(renderer->Effects->activeSelf());
    EXPECT_EQ(sounds.Texts(), std::vector<std::string>{"OnSound(Flute)"});
    // A room of an earlier level, or one still locked, comes quietly.
    for (int index : {0, 2}) {
        Focus(index);
        EXPECT_FALSE(renderer->Effects->activeSelf()) << index;
    }
    EXPECT_EQ(sounds.Texts().size(), 1u);
}
