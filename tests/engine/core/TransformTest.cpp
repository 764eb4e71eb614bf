// Hierarchy poses, rotations and re-parenting.
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

class TransformTest : public Testing::EngineFixture {};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    GameObject* parent = GameObject::Create("P");
    parent->transform().SetPosition({1, 0, 0});
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("C", &parent->transform());
    child->transform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns forward (+z) into right (+x); scale 2 doubles the offset.
    ExpectNear(child->transform().position(), {3, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    child->transform().SetPosition({1, 0, -4});
    ExpectNear(child->transform().localPosition(), {2, 0, 0});
    ExpectNear(parent->transform().InverseTransformPoint(parent->transform().TransformPoint({0.3f, 1, -2})),
               {0.3f, 1, -2});
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{0, 270, 0}, Vector3{350, 45, 5}, Vector3{80, 0, 0}}) {
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        EXPECT_TRUE(Quaternion::Euler(back) == Quaternion::Euler(e)) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(Quaternion::Euler(0, 90, 0).EulerAngles(), {0, 90, 0});
    ExpectNear(Quaternion::Euler(-30, 0, 0).EulerAngles(), {330, 0, 0});
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    GameObject* go = GameObject::Create("Eye");
    go->transform().SetPosition({0, 1, 0});
    go->transform().LookAt({5, 1, 5});
    ExpectNear(go->transform().forward(), Vector3{1, 0, 1}.Normalized());
    ExpectNear(go->transform().up(), {0, 1, 0});
    ExpectNear(go->transform().right(), Vector3{1, 0, -1}.Normalized());
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseOrLocalPose) {
    GameObject* a = GameObject::Create("A");
    a->transform().SetPosition({5, 0, 0});
    GameObject* b = GameObject::Create("B");
    b->transform().SetPosition({1, 1, 1});
    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().position(), {1, 1, 1});
    ExpectNear(b->transform().localPosition(), {-4, 1, 1});
    b->transform().SetParent(nullptr, false);
    ExpectNear(b->transform().position(), {-4, 1, 1});
}

TEST_F(TransformTest, ObjectCannotBecomeItsOwnDescendant) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", &a->transform());
    ExpectLogError("SetParent: 'B' is inside 'A'; an object cannot become its own descendant");
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
}
