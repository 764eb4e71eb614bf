// Navigation built straight over the scene's physics colliders.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/navigation/NavTestScene.h"

using namespace NavTest;

namespace {

// Builds a navigation mesh from box colliders alone and checks which of them count as obstacles.
// The size goes to the collider and the transform's scale is left alone.
GameObject* SolidBox(const std::string& name, Vector3 center, Vector3 size) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(center);
    go->AddComponent<BoxCollider>(size);
    return go;
}

class ColliderSourceTest : public Testing::EngineFixture {};

}  // namespace

TEST_F(ColliderSourceTest, PathGoesRoundAWallMadeOfColliders) {
    SolidBox("Floor", {0, -0.25f, 0}, {20, 0.5f, 20});
    // Spans x from -10 to 5 on a floor that reaches 10, leaving a gap 5 wide. The trigger below
    // fills exactly that gap, so counting it would close the way.
    SolidBox("Wall", {-2.5f, 1.0f, 0}, {15, 2, 0.5f});
    // Neither a trigger nor a falling body blocks the way.
    GameObject* trigger = SolidBox("Volume", {7.5f, 1.0f, 0}, {5, 2, 0.5f});
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* crate = SolidBox("Crate", {7.5f, 3.0f, 3}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    NavMeshSurface* surface = MakeSurface();
    ASSERT_TRUE(surface->BuildNavMesh().IsOk());

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, -3}, {-5, 0, 3}, path));
    bool roundTheEnd = false;
    // The wall ends at x = 5, so a corner beyond that shows that the path used the gap.
    for (const Vector3& corner : path.corners) roundTheEnd |= corner.x > 5.0f;
    EXPECT_TRUE(roundTheEnd) << "the path leaves by the wall's open end";

    surface->collectColliders = false;
    EXPECT_FALSE(surface->BuildNavMesh().IsOk()) << "without colliders there is nothing to stand on";
}
