// Ray casts and overlaps: layer masks, closest and all hits, triggers, shapes that follow transforms.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;

namespace {

class RaycastTest : public Testing::PhysicsFixture {
protected:
    // Returns the name of the closest object hit, or "none", which lets the tables below compare
    // plain strings. No test object may be called "none".
    static std::string FirstHit(Vector3 origin, Vector3 direction, float distance, int mask, bool triggers = false) {
        RaycastHit hit;
        if (!Physics::Raycast(origin, direction, distance, mask, hit, triggers)) return "none";
        return hit.gameObject().name();
    }
};

TEST_F(RaycastTest, LayerMasksPickWhichCollidersARaySees) {
    // Along +z from the origin: layer 6 at 2 m, layer 0 at 4 m, layer 8 at 6 m.
    GameObject* six = Box("Layer6", {0, 0, 2}, {1, 1, 1}, 6);
    Box("Layer0", {0, 0, 4}, {1, 1, 1}, 0);
    Box("Layer8", {0, 0, 6}, {1, 1, 1}, 8);
    struct Case {
        int mask;
        const char* expected;
    };
    // Bit n of the mask stands for layer n, so 256 is 1 << 8. Leaving out layer 6 lets the ray
    // pass the nearest box and reach layer 0 at 4 m. Bit 3 is a valid mask, but nothing here is on
    // that layer.
    const Case cases[] = {
        {Physics::ALL_LAYERS, "Layer6"},
        {256, "Layer8"},        // the camera's mask: layer 8 only
        {~(1 << 6), "Layer0"},  // sight rays: everything but layer 6
        {1 << 3, "none"},
        {0, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(FirstHit({0, 0, 0}, {0, 0, 1}, 100, c.mask), c.expected);
    }
    // A layer change applies to the next query.
    six->SetLayer(8);
    // The object keeps its name but now answers to mask 256, and at 2 m it is nearer than the box
    // that was on layer 8 from the start. No step or sync runs in between.
    EXPECT_EQ(FirstHit({0, 0, 0}, {0, 0, 1}, 100, 256), "Layer6");
}

TEST_F(RaycastTest, ClosestHitAndAllHitsNearestFirst) {
    // Added out of order, so a result in creation order would fail the nearest-first check.
    Box("Far", {0, 0, 6}, {1, 1, 1});
    Box("Near", {0, 0, 2}, {1, 1, 1});
    Box("Middle", {0, 0, 4}, {1, 1, 1});
    // A closed mesh cube pierced through two faces still counts once.
    std::vector<Vector3> v{{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                           {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
    // Two triangles for each of the six faces. The ray runs through the middle of the front and
    // back faces, exactly on the diagonal their two triangles share, so up to four triangles are
    // touched while one hit is expected.
    std::vector<int32_t> i{0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                           3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
    GameObject* mesh = GameObject::Create("Mesh");
    mesh->transform().SetPosition({0, 0, 8});
    mesh->AddComponent<MeshCollider>(v, i);

    RaycastHit hit;
    // The direction has length 2, yet the distance below is 1.5 m, from the origin to the face at
    // z = 1.5: distances are in metres, not in multiples of the direction.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(hit.gameObject().name(), "Near");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f) << "the normal faces the ray";
    EXPECT_EQ(hit.collider, hit.gameObject().GetComponent<Collider>());

    std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    std::vector<std::string> names;
    for (const RaycastHit& h : all) names.push_back(h.gameObject().name());
    EXPECT_THAT(names, ::testing::ElementsAre("Near", "Middle", "Far", "Mesh"));
    EXPECT_NEAR(all.back().distance, 7.5f, 1e-3f);
    // The near faces are at 1.5, 3.5, 5.5 and 7.5 m, so a limit of 5 keeps the first two. What
    // counts is where the ray meets the surface, not the object's centre.
    EXPECT_THAT(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 5.0f), ::testing::SizeIs(2)) << "cut at maxDistance";
}

TEST_F(RaycastTest, TriggersAreSkippedUnlessAsked) {
    Box("Volume", {0, 0, 2}, {1, 1, 1}, 0, true);
    Box("Wall", {0, 0, 4}, {1, 1, 1});
    // The trigger stands in front of the wall, and a ray that skips triggers must go on through it
    // and not stop there with no hit.
    EXPECT_EQ(FirstHit({0, 0, 0}, {0, 0, 1}, 100, Physics::ALL_LAYERS), "Wall");
    EXPECT_EQ(FirstHit({0, 0, 0}, {0, 0, 1}, 100, Physics::ALL_LAYERS, true), "Volume");
    EXPECT_THAT(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}), ::testing::SizeIs(1));
}

TEST_F(RaycastTest, RaysThatCannotHitReportNothing) {
    Box("Wall", {0, 0, 4}, {1, 1, 1});
    // The wall's near face is at z = 3.5, so 3.4 m falls just short. A ray that starts in the
    // middle of the box does not report that box, and a zero or NaN direction gives no hit.
    const struct {
        const char* name;
        Vector3 origin;
        Vector3 direction;
        float distance;
    } cases[] = {
        {"too short", {0, 0, 0}, {0, 0, 1}, 3.4f},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, Physics::INFINITY_DISTANCE},
        {"zero distance", {0, 0, 0}, {0, 0, 1}, 0},
        {"starting inside", {0, 0, 4}, {0, 0, 1}, 100},
        {"not a number", {0, 0, 0}, {0, std::nanf(""), 1}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstHit(c.origin, c.direction, c.distance, Physics::ALL_LAYERS), "none");
    }
    // The control for the table: unlimited distance does find the wall when the ray points at it,
    // so "pointing away" fails because of its direction.
    EXPECT_EQ(FirstHit({0, 0, 0}, {0, 0, 1}, Physics::INFINITY_DISTANCE, Physics::ALL_LAYERS), "Wall");
}

TEST_F(RaycastTest, CollidersFollowTheirTransformsPoseAndScale) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* box = GameObject::Create("Box", &parent->transform());
    box->transform().SetLocalPosition({0, 0, 2.5f});  // world z = 5, two metres deep
    box->AddComponent<BoxCollider>();
    RaycastHit hit;
    // The parent's scale doubles both the offset and the box: the centre goes from 2.5 to 5 and
    // the half depth from 0.5 to 1, which puts the near face at 4.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::ALL_LAYERS, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f) << "scaled by its parent";

    parent->transform().SetPosition({0, 0, 3});  // the box is now at z = 8
    FixedSteps(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::ALL_LAYERS, hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);

    box->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    // Brings the new rotation to the colliders without running a step. Turned by 45 degrees, the 2
    // m square points a corner at the ray; half its diagonal is the square root of 2, so the hit
    // is at about 6.59 m.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::ALL_LAYERS, hit));
    EXPECT_NEAR(hit.distance, 8.0f - std::sqrt(2.0f), 1e-3f) << "turned, it shows an edge";

    // A collider added and then placed is where it was placed, without waiting for a step.
    GameObject* late = GameObject::Create("Late");
    // Added while its object is still at the origin, where the ray starts, then moved to z = 1. A
    // stale pose would leave the sphere around the ray's start instead of in front of the box.
    late->AddComponent<SphereCollider>(0.5f);
    late->transform().SetPosition({0, 0, 1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(hit.gameObject().name(), "Late");
}

TEST_F(RaycastTest, ShapesAndControllersAreHitWhereTheyAre) {
    GameObject* capsule = GameObject::Create("Capsule");
    capsule->transform().SetPosition({0, 0, 5});
    // The height of 3 m includes the round ends, so the capsule spans x = -1.5 to 1.5. The ray at
    // x = 1.2 meets a rounded end; a capsule standing along y would reach just 0.5 m sideways and
    // be missed.
    capsule->AddComponent<CapsuleCollider>(0.5f, 3.0f, CapsuleCollider::Axis::X);
    CharacterController* player = Walker("Player", {3, -1, 5});  // capsule centre at (3, 0, 5)
    std::vector<Vector3> quad{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -2, 0});
    ground->AddComponent<MeshCollider>(quad, std::vector<int32_t>{0, 2, 1, 0, 3, 2});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1.2f, 0, 0}, {0, 0, 1}, 100, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(hit.gameObject().name(), "Capsule") << "a capsule along x reaches 1.5 m to each side";
    ASSERT_TRUE(Physics::Raycast({3, 0.7f, 0}, {0, 0, 1}, 100, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(hit.gameObject().name(), "Player");
    // The controller is itself the collider that the hit reports; the object has no separate shape
    // component and no rigidbody.
    EXPECT_EQ(hit.collider, player);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    for (float fromY : {0.0f, -4.0f}) {  // both faces of a triangle are hit, the normal facing the ray
        SCOPED_TRACE(fromY);
        // x = z = 0.5 lies on the diagonal shared by the quad's two triangles, so a gap along that
        // seam would show as a miss. Both rays start 2 m from the ground, one above and one below.
        ASSERT_TRUE(
            Physics::Raycast({0.5f, fromY, 0.5f}, {0, fromY < -2 ? 1.0f : -1.0f, 0}, 10, Physics::ALL_LAYERS, hit));
        EXPECT_EQ(hit.gameObject().name(), "Ground");
        EXPECT_NEAR(hit.point.y, -2.0f, 1e-4f);
        EXPECT_NEAR(hit.normal.y, fromY < -2 ? -1.0f : 1.0f, 1e-4f);
    }
}

TEST_F(RaycastTest, MeshCollidersRefuseBrokenMeshes) {
    GameObject* go = GameObject::Create("Ground");
    auto* mesh = go->AddComponent<MeshCollider>();
    std::vector<Vector3> quad{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // A good mesh has to be in place first, or the checks after the refusals would have nothing to
    // find kept.
    EXPECT_TRUE(mesh->SetMesh(quad, {0, 2, 1, 0, 3, 2}));
    ExpectLogError("mesh of 'Ground' refused: 5 indices are not whole triangles");
    ExpectLogError("mesh of 'Ground' refused: index 4 is outside the 4 vertices");
    EXPECT_FALSE(mesh->SetMesh(quad, {0, 2, 1, 0, 3}));
    // Three indices make a whole triangle, so the count passes and the range check refuses it:
    // four vertices allow indices 0 to 3.
    EXPECT_FALSE(mesh->SetMesh(quad, {0, 2, 4}));
    EXPECT_EQ(Logged().Only(LogLevel::Error).size(), 2u);
    EXPECT_EQ(mesh->indices().size(), 6u) << "the last good mesh is kept";
    // Looks past the stored indices: the shape used by queries must have survived the refused
    // calls as well.
    EXPECT_EQ(FirstHit({0, 1, 0}, {0, -1, 0}, 5, Physics::ALL_LAYERS), "Ground");

    // Empty input is accepted, unlike a broken mesh: the call returns true, and the previous shape
    // leaves the world.
    EXPECT_TRUE(mesh->SetMesh({}, {}));
    EXPECT_FALSE(mesh->isInWorld()) << "an empty mesh takes part in nothing";
    EXPECT_EQ(FirstHit({0, 1, 0}, {0, -1, 0}, 5, Physics::ALL_LAYERS), "none");
}

TEST_F(RaycastTest, OverlapSphereFindsOverlappingCollidersByMaskAndTrigger) {
    Box("Near", {1, 0, 0}, {1, 1, 1});
    Box("Hidden", {-1, 0, 0}, {1, 1, 1}, 6);
    Box("Volume", {0, 1, 0}, {1, 1, 1}, 0, true);
    Box("Far", {5, 0, 0}, {1, 1, 1});
    auto names = [](const std::vector<Collider*>& colliders) {
        std::vector<std::string> out;
        for (Collider* c : colliders) out.push_back(c->gameObject().name());
        return out;
    };
    // The faces of Near and Hidden are both 0.5 m from the centre, inside the 1 m radius, while
    // Far begins at 4.5 m. By default all layers count and triggers do not. ElementsAre checks the
    // order too, and these equally distant boxes are expected in the order they were added.
    EXPECT_THAT(names(Physics::OverlapSphere({0, 0, 0}, 1.0f)), ::testing::ElementsAre("Near", "Hidden"));
    // Swaps which box is left out: the mask drops Hidden on layer 6, and the last argument lets
    // the trigger in.
    EXPECT_THAT(names(Physics::OverlapSphere({0, 0, 0}, 1.0f, ~(1 << 6), true)),
                ::testing::ElementsAre("Near", "Volume"));
}

}  // namespace
