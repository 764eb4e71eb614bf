// A ride's first floor as the game starts it: the navigation is assembled from the pieces, their
// kinds built ahead while the objects were spawned, and from the player's start every object the
// floor spawned can be walked up to (every disc walked onto); the car shows today's board once one
// has been loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/Content.h"
#include "content/templates/FloorObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/TextLabel.h"
#include "game/core/Core/EventEmitter.h"
#include "game/online/External/LeaderboardController.h"
#include "game/online/External/TextRenderer.h"
#include "game/world/Level/LevelController.h"
#include "game/world/Vexlos/TopDisplay.h"
#include "tests/content/FloorPoints.h"
#include "tests/support/GameHarness.h"

namespace {

using Engine::Vector3;

class RideFloorTest : public Testing::GameHarness {};

TEST_F(RideFloorTest, EveryObjectOfAStartedFloorCanBeWalkedUpToFromThePlayersStart) {
    Boot(Content::FLOOR_SCENE);
    ASSERT_TRUE(FramesUntil([] { return FloorStands(); }));
    Level::LevelController& level = *Level::LevelController::Current();
    ASSERT_FALSE(level.SpawnPoints.empty());
    const Vector3 start = level.SpawnPoints.front()->transform().position();
    ASSERT_EQ(level.NavMeshList.size(), 1u);
    Engine::NavMeshSurface& surface = *level.NavMeshList.front();
    EXPECT_TRUE(surface.lastBuild().fromPieces);
    EXPECT_EQ(surface.lastBuild().kindsBuilt, 0) << "the floor's pieces were not all built ahead";
    EXPECT_GT(surface.lastBuild().pieces, 4);
    const float radius = surface.settings.agentRadius;
    Engine::NavMeshHit hit;
    EXPECT_FALSE(Engine::NavMesh::SamplePosition(start + Vector3{0, 3, 0}, 0.3f, hit)) << "walkers on the car's roof";

    Engine::World& world = Engine::World::Current();
    int objects = 0;
    auto reach = [&](const Engine::GameObject& object, bool onto) {
        SCOPED_TRACE(object.name() + " at " + std::to_string(object.transform().position().x) + ", " +
                     std::to_string(object.transform().position().z));
        const Vector3 target = onto ? object.transform().position() : Testing::FrontOf(object, radius);
        Engine::NavMeshPath path;
        ASSERT_TRUE(Engine::NavMesh::CalculatePath(start, target, path)) << "cannot be reached";
        const Vector3 end = path.corners.back();
        // The floor's edge is a voxel's breadth and its outline's simplification off the exact line.
        EXPECT_LT(std::hypot(end.x - target.x, end.z - target.z), onto ? 0.2f : 0.4f);
        ++objects;
    };
    // The floor's objects stand at the world's root under their templates' names.
    int machines = 0;
    for (Engine::Transform* t : world.FindObjectsOfType<Engine::Transform>()) {
        if (t->parent()) continue;
        const std::string& name = t->gameObject().name();
        if (name == Content::MACHINE_TEMPLATE || name == Content::ITEM_BOX_TEMPLATE || name == Content::TV_TEMPLATE) {
            reach(t->gameObject(), false);
            machines += name == Content::MACHINE_TEMPLATE ? 1 : 0;
        } else if (name == Content::DISC_TEMPLATE) {
            reach(t->gameObject(), true);
        }
    }
    EXPECT_EQ(machines, level.MachinesCount) << "the floor spawned another number of machines";
    EXPECT_GT(objects, machines) << "no item boxes or discs";

    // The next floors are built while the car's doors are shut: they are no wall to its navigation.
    Core::EventEmitter::EmitDoorClose();
    Frames(90);
    ASSERT_TRUE(surface.BuildNavMesh().IsOk());
    Engine::NavMeshPath path;
    EXPECT_TRUE(Engine::NavMesh::CalculatePath(start, start + Vector3{0, 0, -4}, path)) << "shut in the car";
}

// Today's board on the car's wall, as the loaded board reads, from inside the car; blank while none
// has been loaded.
TEST_F(RideFloorTest, TheCarShowsTheLoadedBoardOnItsWall) {
    for (const bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "a board loaded" : "no board");
        if (loaded) {
            Boot(Content::FLOOR_SCENE);
        } else {
            Reopen(Content::FLOOR_SCENE);
        }
        External::LeaderboardController* leaderboard = External::LeaderboardController::Current();
        ASSERT_NE(leaderboard, nullptr);
        // Before the ride's car is made, as a board loads before the player rides.
        leaderboard->score = {};
        if (loaded) {
            leaderboard->score.hasLeaderboard = true;
            leaderboard->score.list = {{1, "2026-12-28", "Quiet Otter", 9}, {2, "2026-12-28", "Brisk Heron", 4}};
        }
        ASSERT_TRUE(FramesUntil([] { return FloorStands(); }));
        const auto displays = Engine::World::Current().FindObjectsOfType<Vexlos::TopDisplay>();
        ASSERT_EQ(displays.size(), 1u);
        ASSERT_TRUE(displays[0]->TextEl);
        const Engine::TextLabel& label = *displays[0]->TextEl;
        if (!loaded) {
            EXPECT_EQ(label.text(), "");
            continue;
        }
        EXPECT_EQ(label.text(), External::TextRenderer::Render(leaderboard->score));
        EXPECT_NE(label.text().find("Quiet Otter"), std::string::npos);
        // The whole table on the board's screen (1.58 x 0.78 m, the text starting 0.05 m in from its
        // left edge).
        const Engine::Vector2 size = const_cast<Engine::TextLabel&>(label).size();
        EXPECT_GT(size.x, 1.0f);
        EXPECT_LT(size.x, 1.58f - 0.05f);
        EXPECT_LT(size.y, 0.78f);
        // Inside the car at eye height, read from the car's middle.
        const Vector3 at = label.transform().position();
        const Vector3 car = displays[0]->transform().position();
        EXPECT_LT(std::abs(at.x - car.x), 1.9f);
        EXPECT_LT(std::abs(at.z - car.z), 1.9f);
        EXPECT_GT(at.y, 1.4f);
        EXPECT_LT(at.y, 2.2f);
        const Vector3 toLabel = at - Vector3{car.x, at.y, car.z};
        EXPECT_GT(Vector3::Dot(label.transform().forward(), toLabel.Normalized()), 0.7f) << "faces the car's middle";
    }
}

}  // namespace
