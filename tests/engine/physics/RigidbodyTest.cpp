// Rigid bodies: gravity, forces, teleports, kinematic bodies, and the fixed step that drives them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using Testing::ContactRecorder;
using Testing::Journal;

namespace {

// Builds small scenes of spheres and boxes, drives them by whole fixed steps of 0.02 s and
// compares positions and velocities with figures worked out by hand. Ball supplies the dynamic
// body under test, while the floor, the boxes and the stepping come from the base fixture. Where
// contacts matter, a recorder on the ball writes into the journal, which is cleared after the
// setup step so that the entries left belong to the phase being checked.
class RigidbodyTest : public Testing::PhysicsFixture {
protected:
    Journal journal;  // outlives the objects: their exits arrive when the world is reset

    // Places the object before it gets its collider and body, so the body starts at the given
    // position. The caller gets a plain pointer to a component of a world object: after
    // ResetEngine a test must call this again for a new one.
    static Rigidbody* Ball(Vector3 position, float radius = 0.5f, float mass = 1.0f) {
        GameObject* go = GameObject::Create("Ball");
        go->transform().SetPosition(position);
        go->AddComponent<SphereCollider>(radius);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetMass(mass);
        return body;
    }
};

TEST_F(RigidbodyTest, FallsUnderGravityAndComesToRestOnTheFloor) {
    Floor();
    Rigidbody* ball = Ball({0, 20, 0});
    ASSERT_TRUE(ball->isSimulated());
    FixedSteps(50);  // one second
    EXPECT_NEAR(ball->velocity().y, -9.81f, 0.01f);
    // Free fall for 1 s drops 4.905. Adding gravity to the velocity before moving, 50 times over,
    // gives 5.003 instead, and the tolerance of 0.15 covers that difference.
    EXPECT_NEAR(ball->transform().position().y, 20.0f - 0.5f * 9.81f, 0.15f);
    // The 19.5 down to contact takes about 1.99 s, so four seconds in all leave about two for
    // settling. The centre then rests one radius, 0.5, above the floor.
    FixedSteps(150);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball->velocity().Magnitude(), 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float afterCall;  // x velocity right after AddForce
        float afterStep;  // and after one fixed step of 0.02 s
    };
    // Mass 2, a push of 10 along x, no gravity.
    const Case cases[] = {
        {ForceMode::Force, 0.0f, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 0.0f, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Each row needs an empty world, since all the balls are created at the same point and
        // would otherwise push each other apart.
        ResetEngine();
        Rigidbody* ball = Ball({0, 0, 0}, 0.5f, 2.0f);
        ball->SetUseGravity(false);
        ball->AddForce({10, 0, 0}, c.mode);
        // Force and Acceleration wait for the step, so nothing shows yet. Impulse shows 10 / 2 = 5
        // and VelocityChange 10 at once. After the step the first two read 0.1 and 0.2.
        EXPECT_NEAR(ball->velocity().x, c.afterCall, 1e-4f);
        FixedSteps(1);
        EXPECT_NEAR(ball->velocity().x, c.afterStep, 1e-4f);
        FixedSteps(1);
        EXPECT_NEAR(ball->velocity().x, c.afterStep, 1e-4f) << "a force lasts one step";
        EXPECT_NEAR(ball->velocity().y, 0.0f, 1e-6f);
    }
}

TEST_F(RigidbodyTest, AnImpulseSendsAFallingBodySideways) {
    Rigidbody* ball = Ball({0, 10, 0});
    FixedSteps(10);
    ball->AddForce({3, 0, 0}, ForceMode::Impulse);
    FixedSteps(50);
    // An impulse of 3 on mass 1 gives 3 units a second, held for 50 steps of 0.02 s. There is no
    // floor here to slow the ball, and by then 60 steps of gravity make y about -11.8.
    EXPECT_NEAR(ball->transform().position().x, 3.0f, 1e-3f);
    EXPECT_LT(ball->velocity().y, -9.0f) << "still falling";
}

TEST_F(RigidbodyTest, TeleportsKeepVelocityUnlessItIsReset) {
    Rigidbody* ball = Ball({0, 0, 0});
    ball->SetUseGravity(false);
    ball->SetVelocity({1, 0, 0});
    FixedSteps(1);
    ball->transform().SetPosition({0, 5, 0});
    FixedSteps(50);
    // The first step's 0.02 along x is overwritten by the teleport, so only the 50 steps after it
    // count: 1.0, not 1.02.
    EXPECT_NEAR(ball->transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(ball->transform().position().y, 5.0f, 1e-4f);

    // What a respawn does: stop, turn, place.
    ball->SetVelocity({});
    // Both velocities have to be cleared because a teleport keeps them: the old 1 unit a second
    // would carry the ball 0.1 along x in the five steps below.
    ball->SetAngularVelocity({});
    ball->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    ball->transform().SetPosition({-4, 1, 2});
    FixedSteps(5);
    EXPECT_EQ(ball->transform().position(), Vector3(-4, 1, 2));
    EXPECT_EQ(ball->transform().rotation(), Quaternion::Euler(0, 90, 0));
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
    Floor();
    GameObject* pusher = Box("Pusher", {-2, 0.5f, 0}, {1, 1, 1});
    auto* kinematic = pusher->AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    kinematic->AddForce({0, 100, 0}, ForceMode::VelocityChange);  // ignored
    Rigidbody* ball = Ball({0, 0.5f, 0});
    FixedSteps(5);
    // Had the velocity change of 100 been taken, five steps would have lifted the box by about 10.
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-5f) << "no gravity, no forces";
    for (int i = 0; i < 50; ++i) {
        // Each target is measured from where the box is now, so every move needs its own step.
        // Fifty moves of 0.04 take the centre from -2 to 0; the leading face, half a unit ahead,
        // reaches the ball's near side at x = -0.5 after about 25 of them.
        kinematic->MovePosition(pusher->transform().position() + Vector3{0.04f, 0, 0});
        FixedSteps(1);
    }
    EXPECT_GT(ball->transform().position().x, 0.5f) << "shoved along";
    // The box ends exactly where its targets put it: the ball it shoves does not hold it back.
    EXPECT_NEAR(pusher->transform().position().x, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, FreezingRotationStopsTorqueButNotMotion) {
    Rigidbody* ball = Ball({0, 0, 0});
    ball->SetUseGravity(false);
    ball->SetFreezeRotation(true);
    ball->AddTorque({0, 10, 0}, ForceMode::Impulse);
    // Pushing along x at 0.5 off the centre would also turn the ball about y. With rotation frozen
    // only the linear part remains, 1 / 1 = 1 along x.
    ball->AddForceAtPosition({1, 0, 0}, {0, 0, 0.5f}, ForceMode::Impulse);
    FixedSteps(10);
    EXPECT_EQ(ball->transform().rotation(), Quaternion::Identity());
    EXPECT_NEAR(ball->velocity().x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, NothingMovesOrTouchesAtTimeScaleZero) {
    Rigidbody* ball = Ball({0, 10, 0});
    ball->gameObject().AddComponent<ContactRecorder>(&journal, "Ball");
    Box("Zone", {0, 10, 0}, {4, 4, 4}, 0, true);
    // Uses up the Enter of the ball, which starts inside the zone, so that after the clear a Stay
    // is all that a further step can add.
    FixedSteps(1);
    journal.Clear();
    const Vector3 before = ball->transform().position();
    Time::SetTimeScale(0);
    // Half a second of frames, enough for 25 fixed steps at normal speed.
    Step(30, 1.0 / 60.0);
    EXPECT_EQ(ball->transform().position(), before);
    EXPECT_THAT(journal.entries, ::testing::IsEmpty());
    Time::SetTimeScale(1);
    FixedSteps(1);
    EXPECT_LT(ball->transform().position().y, before.y);
    // A single Stay shows two things: the pair outlived the pause, and the paused time was not
    // made up in extra steps.
    EXPECT_THAT(journal.entries, ::testing::ElementsAre("Ball Stay Zone"));
}

TEST_F(RigidbodyTest, WithoutItsBodyTheColliderStaysBehindAsStaticGeometry) {
    Rigidbody* ball = Ball({0, 10, 0});
    FixedSteps(10);
    ball->SetEnabled(false);
    EXPECT_FALSE(ball->isSimulated());
    const Vector3 stopped = ball->transform().position();
    FixedSteps(10);
    EXPECT_EQ(ball->transform().position(), stopped);
    RaycastHit hit;
    // The ray starts 5 behind the ball and runs 10 along z, meeting the surface at about 4.5. The
    // hit still names the disabled body as its owner.
    ASSERT_TRUE(Physics::Raycast(stopped + Vector3{0, 0, -5}, {0, 0, 1}, 10, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(hit.rigidbody(), ball);

    ball->SetEnabled(true);  // picks its collider up again, with the velocity it had
    EXPECT_TRUE(ball->isSimulated());
    FixedSteps(1);
    // Eleven steps of gravity in total give about -2.16. Starting again from rest would give only
    // -0.2.
    EXPECT_LT(ball->velocity().y, -2.0f);
}

// The world keeps a small pool of contacts; a crowd beyond it still lands and stays up, its extra
// contacts made as they are needed.
TEST_F(RigidbodyTest, MoreBodiesInContactThanThePoolHoldsAllComeToRest) {
    Floor();
    std::vector<Rigidbody*> balls;
    for (int x = 0; x < 20; ++x) {
        // Spacing of 2 with radius 0.5 keeps neighbours a full unit apart, so each ball touches
        // the floor alone and the crowd makes 400 separate contacts.
        for (int z = 0; z < 20; ++z) balls.push_back(Ball({-19.0f + 2.0f * x, 0.6f, -19.0f + 2.0f * z}));
    }
    FixedSteps(100);
    int resting = 0;
    // Adds the comparison as 0 or 1, so a failure shows how many balls settled instead of 400
    // separate errors.
    for (Rigidbody* ball : balls) resting += std::abs(ball->transform().position().y - 0.5f) < 0.02f;
    EXPECT_EQ(resting, 400);
}

}  // namespace
