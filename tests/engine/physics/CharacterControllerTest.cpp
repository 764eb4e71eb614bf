// The character controller: grounded on floors, sliding along walls, steps, slopes, no tunnelling.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;

namespace {

// About -0.196 m: a distance per tick, not a speed, and it does not grow while falling. A drop of
// half a metre therefore lands on the third tick.
constexpr float GRAVITY_MOVE = -9.8f * 0.02f;  // what a walking trait asks for every tick

class CharacterControllerTest : public Testing::PhysicsFixture {
protected:
    // The transform sits at the capsule's centre, 1 m above its bottom. This undoes the 1 m that
    // Walker adds, so the two must change together.
    static float Feet(const CharacterController* c) { return c->transform().position().y - 1.0f; }

    // `count` ticks of a horizontal move plus the constant downward one.
    static CollisionFlags Walk(CharacterController* c, Vector3 perTick, int count) {
        // The result is the flags of the last tick alone, so a contact made earlier and then lost
        // is not reported. perTick.y is ignored.
        CollisionFlags flags = CollisionFlags::None;
        for (int i = 0; i < count; ++i) flags = c->Move({perTick.x, GRAVITY_MOVE, perTick.z});
        return flags;
    }

    // A box whose bottom face lies on the floor (y = 0).
    static GameObject* Block(const std::string& name, Vector3 centreOnFloor, Vector3 size) {
        // centreOnFloor.y is ignored: the centre is raised by half the height, so a 0.25 m ledge
        // is centred at y = 0.125.
        return Box(name, {centreOnFloor.x, size.y * 0.5f, centreOnFloor.z}, size);
    }
};

TEST_F(CharacterControllerTest, StandsStillAndGroundedOnAFloorUnderDownwardMoves) {
    Floor();
    CharacterController* c = Walker("Player", {0, 0.5f, 0});
    Walk(c, {}, 10);  // falls the half metre and lands
    const Vector3 rest = c->transform().position();
    EXPECT_NEAR(Feet(c), c->skinWidth(), 0.01f) << "floats one skin above the floor";
    for (int i = 0; i < 200; ++i) {
        // Compared for equality, not with HasFlag, so a stray side contact on flat ground fails
        // too. The distance check after the loop catches slow creep over the 200 ticks.
        ASSERT_EQ(c->Move({0, GRAVITY_MOVE, 0}), CollisionFlags::Below) << "tick " << i;
        ASSERT_TRUE(c->isGrounded());
    }
    EXPECT_NEAR(Vector3::Distance(c->transform().position(), rest), 0.0f, 1e-4f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItWalksInto) {
    Floor();
    Block("Wall", {1.5f, 0, 0}, {1, 2, 20});  // its face at x = 1
    CharacterController* c = Walker("Player", {0, 0.08f, 0});
    // Without the wall, 30 ticks would end at x = 3, z = 3. The wall may take the x part but must
    // leave nearly all of z.
    CollisionFlags flags = Walk(c, {0.1f, 0, 0.1f}, 30);
    Vector3 p = c->transform().position();
    EXPECT_LE(p.x, 1.0f - c->radius() + 1e-3f) << "never inside the wall";
    EXPECT_GE(p.x, 1.0f - c->radius() - c->skinWidth() - 0.01f) << "kept against it";
    EXPECT_GT(p.z, 2.5f) << "the blocked part of the move turns into sliding";
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
}

TEST_F(CharacterControllerTest, StepsUpLedgesUpToItsStepOffsetOnly) {
    struct Case {
        float ledge;
        bool climbs;
    };
    for (Case k : {Case{0.1f, true}, Case{0.25f, true}, Case{0.45f, false}, Case{0.8f, false}}) {
        SCOPED_TRACE(k.ledge);
        // Each case builds its own floor, ledge and player after the reset, so no ledge from an
        // earlier case is in the way.
        ResetEngine();
        Floor();
        Block("Ledge", {3, 0, 0}, {2, k.ledge, 4});  // from x = 2 to x = 4
        CharacterController* c = Walker("Player", {0, 0.08f, 0});
        Walk(c, {}, 2);
        // A climber ends near x = 3, the middle of the ledge. Much longer and it would walk off
        // the far edge at x = 4, and the height check would fail.
        CollisionFlags flags = Walk(c, {0.05f, 0, 0}, 60);  // three metres toward it
        float x = c->transform().position().x;
        if (k.climbs) {
            EXPECT_GT(x, 2.5f);
            EXPECT_NEAR(Feet(c), k.ledge + c->skinWidth(), 0.02f);
            EXPECT_TRUE(c->isGrounded());
        } else {
            EXPECT_LT(x, 2.0f - c->radius() + 1e-3f);
            EXPECT_NEAR(Feet(c), c->skinWidth(), 0.02f);
            EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
        }
    }
}

TEST_F(CharacterControllerTest, ClimbsSlopesWithinItsLimitAndNotSteeperOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case k : {Case{20, true}, Case{40, true}, Case{60, false}}) {
        SCOPED_TRACE(k.degrees);
        ResetEngine();
        Floor();
        // A long plank tilted about z, rising toward +x, its low edge near x = 1.
        GameObject* ramp = GameObject::Create("Ramp");
        ramp->AddComponent<BoxCollider>(Vector3{10, 0.2f, 4});
        float rad = k.degrees * Mathf::DEG2RAD;
        ramp->transform().SetRotation(Quaternion::Euler(0, 0, k.degrees));
        // Places the middle of the plank's low end at (1, -0.1). With half its 0.2 m thickness
        // above that, the top surface meets the floor near x = 1 at each angle, leaving no lip to
        // step over.
        ramp->transform().SetPosition({1 + 5 * std::cos(rad), 5 * std::sin(rad) - 0.1f, 0});
        CharacterController* c = Walker("Player", {0, 0.08f, 0});
        Walk(c, {}, 2);
        // From x = 0 to about x = 4, of which 3 m are on the ramp. At 20 degrees that gains
        // roughly 1.1 m, just over the 1 m asked for below, so a shorter walk would fail the
        // shallowest slope.
        Walk(c, {0.05f, 0, 0}, 80);  // four metres
        if (k.climbs) {
            EXPECT_GT(Feet(c), 1.0f);
        } else {
            EXPECT_LT(Feet(c), 0.3f);
        }
    }
}

TEST_F(CharacterControllerTest, DoesNotTunnelThroughAThinWallAtTenMetresPerSecond) {
    Floor();
    Block("Wall", {2, 0, 0}, {0.05f, 3, 10});  // faces at x = 1.975 and 2.025
    CharacterController* c = Walker("Player", {0, 0.08f, 0});
    // Each move is 0.2 m, four times the wall's thickness, so checking only the end position of a
    // move could miss the wall. Unblocked, the walk would end at x = 10.
    for (int i = 0; i < 50; ++i) c->Move({10.0f * 0.02f, GRAVITY_MOVE, 0});
    EXPECT_LT(c->transform().position().x, 1.975f - c->radius() + 1e-3f);
}

TEST_F(CharacterControllerTest, ReportsACeilingAboveAnUpwardMove) {
    Floor();
    Box("Ceiling", {0, 2.75f, 0}, {4, 0.5f, 4});  // underside at y = 2.5
    CharacterController* c = Walker("Player", {0, 0.08f, 0});
    // The head starts at y = 2.08 and would reach 3.08, so the move has to be cut short one skin
    // below the underside.
    CollisionFlags flags = c->Move({0, 1.0f, 0});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Above));
    EXPECT_NEAR(c->transform().position().y + 1.0f, 2.5f - c->skinWidth(), 0.01f);
}

TEST_F(CharacterControllerTest, TeleportingSetsWhereTheNextMoveStartsAndOverlapsArePushedOut) {
    Floor();
    Block("Crate", {5, 0, 0}, {1, 1, 1});
    CharacterController* c = Walker("Player", {0, 0.08f, 0});
    Walk(c, {}, 2);
    c->transform().SetPosition({-3, 1.08f, 2});
    c->Move({0.1f, GRAVITY_MOVE, 0});
    EXPECT_NEAR(c->transform().position().x, -2.9f, 1e-3f);
    EXPECT_NEAR(c->transform().position().z, 2.0f, 1e-3f);

    // Dropped half into the crate: the next move starts outside it.
    c->transform().SetPosition({4.8f, 1.08f, 0});
    // No sideways move is asked for, so any change in x comes from the push out of the crate. The
    // crate spans x = 4.5 to 5.5, and from 4.8 the nearer side is -x.
    c->Move({0, GRAVITY_MOVE, 0});
    EXPECT_LE(c->transform().position().x, 4.5f - c->radius() + 0.01f);
}

TEST_F(CharacterControllerTest, VelocityIsTheLastMoveOverTheFrameTime) {
    Floor();
    CharacterController* c = Walker("Player", {0, 0.08f, 0});
    struct Driver : Component {
        CharacterController* controller = nullptr;
        void FixedUpdate() override {
            // With the 0.02 s step this is 0.04 m per tick, which reads back as 2 m/s. The start
            // is 0.08 m up, less than one downward move, so the later steps are already on the
            // floor.
            controller->Move(Vector3{2, 0, 0} * Time::deltaTime() + Vector3{0, GRAVITY_MOVE, 0});
        }
    };
    c->gameObject().AddComponent<Driver>()->controller = c;
    FixedSteps(5);
    EXPECT_NEAR(c->velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(c->velocity().y, 0.0f, 1e-3f) << "the floor stopped the downward part";
}

TEST_F(CharacterControllerTest, OtherControllersBlockUnlessDisabled) {
    Floor();
    CharacterController* a = Walker("A", {2, 0.08f, 0});
    CharacterController* b = Walker("B", {0, 0.08f, 0});
    // Two metres of walking would put B exactly where A stands; contact must stop it with the
    // centres two radii apart.
    Walk(b, {0.1f, 0, 0}, 20);
    EXPECT_LT(b->transform().position().x, 2.0f - 2 * b->radius() + 1e-3f);

    a->SetEnabled(false);
    Vector3 before = a->transform().position();
    EXPECT_EQ(a->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(a->transform().position(), before) << "a disabled controller does not move";
    RaycastHit hit;
    // The ray passes through the centre of A's capsule, so it would hit if A still took part in
    // queries.
    EXPECT_FALSE(Physics::Raycast({2, 1, -5}, {0, 0, 1}, 10, Physics::ALL_LAYERS, hit)) << "nor do rays see it";
    Walk(b, {0.1f, 0, 0}, 20);
    EXPECT_GT(b->transform().position().x, 2.5f) << "nor does it block";
}

}  // namespace
