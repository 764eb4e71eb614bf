// A ride's first floor as the game starts it: the navigation is assembled from the pieces, their
// kinds built ahead while the objects were spawned, and from the player's start every object the
// floor spawned can be walked up to (every disc walked onto).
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
#include "game/core/Core/EventEmitter.h"
#include "game/world/Level/LevelController.h"
#include "tests/content/FloorPoints.h"
#include "tests/support/GameHarness.h"

namespace {

using Engine::Vector3;

class RideFloorTest : public Testing::GameHarness {};

TEST_F(RideFloorTest, EveryObjectOfAStartedFloorCanBeWalkedUpToFromThePlayersStart) {
    Boot(Content::FLOOR_SCENE);
    ASSERT_TRUE(FramesUntil([] {
        Level::LevelController* level = Level::LevelController::Current();
        return level && level->IsInit();
    }));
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

}  // namespace
