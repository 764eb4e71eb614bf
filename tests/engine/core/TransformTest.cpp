// Hierarchy poses, rotations and re-parenting.
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

// Checks how world poses, local poses and parent links follow from one another, using small
// hierarchies built for the purpose. Positions and directions are compared through ExpectNear,
// because composing rotations leaves rounding error. The last test covers change tracking instead:
// it rebuilds a three-level chain for each row of a table, applies one change and compares the
// child's pose stamp before and after.
class TransformTest : public Testing::EngineFixture {};

// Compares component by component, so a failure names the axis. The tolerance of 1e-4 is absolute
// and suits the small coordinates used here.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    // The parent is moved, turned and scaled before the child exists, so the child's local
    // position is set under the finished parent pose.
    GameObject* parent = GameObject::Create("P");
    parent->transform().SetPosition({1, 0, 0});
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("C", &parent->transform());
    child->transform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns forward (+z) into right (+x); scale 2 doubles the offset.
    ExpectNear(child->transform().position(), {3, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    // The inverse order: subtracting the parent's position leaves (0, 0, -4), undoing the yaw
    // gives (4, 0, 0), and halving for the scale gives (2, 0, 0).
    child->transform().SetPosition({1, 0, -4});
    ExpectNear(child->transform().localPosition(), {2, 0, 0});
    // Unequal coordinates would show up a swapped axis or a scale undone on the wrong side of the
    // rotation.
    ExpectNear(parent->transform().InverseTransformPoint(parent->transform().TransformPoint({0.3f, 1, -2})),
               {0.3f, 1, -2});
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{0, 270, 0}, Vector3{350, 45, 5}, Vector3{80, 0, 0}}) {
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        // The rotations are compared, not the angles, because different angle triples can describe
        // the same rotation.
        EXPECT_TRUE(Quaternion::Euler(back) == Quaternion::Euler(e)) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(Quaternion::Euler(0, 90, 0).EulerAngles(), {0, 90, 0});
    // Angles read back from 0 up to 360, so a pitch of -30 comes out as 330.
    ExpectNear(Quaternion::Euler(-30, 0, 0).EulerAngles(), {330, 0, 0});
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    GameObject* go = GameObject::Create("Eye");
    go->transform().SetPosition({0, 1, 0});
    go->transform().LookAt({5, 1, 5});
    // The target lies at the eye's own height, so the direction is (5, 0, 5) before normalizing
    // and up stays vertical. Right is then up cross forward, which is (1, 0, -1) before
    // normalizing.
    ExpectNear(go->transform().forward(), Vector3{1, 0, 1}.Normalized());
    ExpectNear(go->transform().up(), {0, 1, 0});
    ExpectNear(go->transform().right(), Vector3{1, 0, -1}.Normalized());
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseOrLocalPose) {
    GameObject* a = GameObject::Create("A");
    a->transform().SetPosition({5, 0, 0});
    GameObject* b = GameObject::Create("B");
    b->transform().SetPosition({1, 1, 1});
    // With true the world pose is kept and the local one is recomputed: (1, 1, 1) less the
    // parent's (5, 0, 0) is (-4, 1, 1).
    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().position(), {1, 1, 1});
    ExpectNear(b->transform().localPosition(), {-4, 1, 1});
    // With false the local pose is kept, so (-4, 1, 1) is now read as a world position and the
    // object moves.
    b->transform().SetParent(nullptr, false);
    ExpectNear(b->transform().position(), {-4, 1, 1});
}

TEST_F(TransformTest, ObjectCannotBecomeItsOwnDescendant) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", &a->transform());
    // The expected message is announced before the call that logs it. The refused call must leave
    // both parent links as they were.
    ExpectLogError("SetParent: 'B' is inside 'A'; an object cannot become its own descendant");
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
}

TEST_F(TransformTest, PoseStampChangesWithEveryChangeUpTheChainAndOnlyThen) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // they reach the objects through the four parameters.
        void (*change)(Transform& grand, Transform& parent, Transform& child, Transform& other);
    };
    // A row has to change something from the freshly built state. Setting a value that is already
    // there would not show whether the setter renews the stamp.
    const Case cases[] = {
        {"child local position",
         [](Transform&, Transform&, Transform& c, Transform&) {
             c.SetLocalPosition({1, 0, 0});
         }},
        {"child local rotation",
         [](Transform&, Transform&, Transform& c, Transform&) { c.SetLocalRotation(Quaternion::Euler(0, 10, 0)); }},
        {"child local angles",
         [](Transform&, Transform&, Transform& c, Transform&) {
             c.SetLocalEulerAngles({5, 0, 0});
         }},
        {"child local scale",
         [](Transform&, Transform&, Transform& c, Transform&) {
             c.SetLocalScale({2, 2, 2});
         }},
        {"child world position",
         [](Transform&, Transform&, Transform& c, Transform&) {
             c.SetPosition({0, 3, 0});
         }},
        {"child world rotation",
         [](Transform&, Transform&, Transform& c, Transform&) { c.SetRotation(Quaternion::Euler(0, 0, 30)); }},
        {"child turned",
         [](Transform&, Transform&, Transform& c, Transform&) {
             c.Rotate({0, 15, 0});
         }},
        {"child turned in world space",
         [](Transform&, Transform&, Transform& c, Transform&) {
             c.Rotate({0, 15, 0}, true);
         }},
        {"child moved",
         [](Transform&, Transform&, Transform& c, Transform&) {
             c.Translate({0, 0, 1});
         }},
        {"child looks away",
         [](Transform&, Transform&, Transform& c, Transform&) {
             c.LookAt({5, 0, 5});
         }},
        {"parent moved",
         [](Transform&, Transform& p, Transform&, Transform&) {
             p.SetLocalPosition({0, 1, 0});
         }},
        {"grandparent scaled",
         [](Transform& g, Transform&, Transform&, Transform&) {
             g.SetLocalScale({1, 3, 1});
         }},
        {"child re-parented keeping its pose",
         [](Transform&, Transform&, Transform& c, Transform& o) { c.SetParent(&o, true); }},
        {"child re-parented keeping its local pose",
         [](Transform&, Transform&, Transform& c, Transform& o) { c.SetParent(&o, false); }},
        {"parent lifted to the root", [](Transform&, Transform& p, Transform&, Transform&) { p.SetParent(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting afresh keeps one row's change out of the next, and the objects are then created
        // again, so no pointer is carried over between rows.
        ResetEngine();
        GameObject* grand = GameObject::Create("G");
        GameObject* parent = GameObject::Create("P", &grand->transform());
        GameObject* child = GameObject::Create("C", &parent->transform());
        GameObject* other = GameObject::Create("O");
        // The offset makes the two re-parenting rows differ: keeping the world pose changes the
        // child's local position, while keeping the local pose moves it to (4, 0, 0).
        other->transform().SetPosition({4, 0, 0});
        const uint64_t before = child->transform().poseStamp();
        // Reads and changes elsewhere leave it alone.
        static_cast<void>(child->transform().position());
        static_cast<void>(child->transform().lossyScale());
        other->transform().SetLocalPosition({7, 0, 0});
        // The sibling hangs under the same parent, so a stamp renewed for the whole family instead
        // of down from the changed object would fail here.
        GameObject::Create("Sibling", &parent->transform())->transform().SetLocalPosition({1, 1, 1});
        EXPECT_EQ(child->transform().poseStamp(), before);
        c.change(grand->transform(), parent->transform(), child->transform(), other->transform());
        // A new stamp is required even where the resulting world position is the same, as when the
        // parent is lifted out from under a grandparent standing at the origin. Only inequality is
        // checked, so the stamp need not grow.
        EXPECT_NE(child->transform().poseStamp(), before);
    }
}
