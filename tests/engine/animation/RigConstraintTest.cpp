// Procedural rig constraints: two-bone inverse kinematics and aiming, blended by weight.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/MultiAimConstraint.h"
#include "engine/animation/TwoBoneIKConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

// Compares by straight-line distance, so the tolerance bounds the whole offset and not each axis.
// The label tells apart the checks of one test.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_LT(Vector3::Distance(actual, expected), tolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// An arm of two 1 m bones hanging straight down from a shoulder at (0, 2, 0), bent a little
// forward at the elbow as arms are.
class TwoBoneTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        shoulder = &GameObject::Create("Shoulder")->transform();
        shoulder->SetPosition({0, 2, 0});
        elbow = &GameObject::Create("Elbow", shoulder)->transform();
        elbow->SetLocalPosition({0, -1, 0});
        // Turning the elbow moves the hand, its child, but leaves the elbow where it is, so both
        // bones stay 1 m long.
        elbow->SetLocalRotation(Quaternion::Euler(-10, 0, 0));
        hand = &GameObject::Create("Hand", elbow)->transform();
        hand->SetLocalPosition({0, -1, 0});
        target = &GameObject::Create("Target")->transform();
        // The constraint sits on an object of its own and reaches the bones through the references
        // set here, before the first Step. Its hint is left unset.
        ik = GameObject::Create("Rig")->AddComponent<TwoBoneIKConstraint>();
        ik->root = shoulder;
        ik->mid = elbow;
        ik->tip = hand;
        ik->target = target;
    }

    Transform *shoulder, *elbow, *hand, *target;
    TwoBoneIKConstraint* ik;
};

TEST_F(TwoBoneTest, TheTipReachesAReachableTargetWithBoneLengthsKept) {
    // All goals lie within the arm's 2 m reach of the shoulder: their distances are about 1.22,
    // 1.41, 0.94 and 1.91 m.
    for (Vector3 goal : {Vector3{1, 1.5f, 0.5f}, Vector3{0, 1, 1}, Vector3{-0.5f, 2, 0.8f}, Vector3{0.2f, 0.1f, 0}}) {
        target->SetPosition(goal);
        Step(1);
        ExpectNear(hand->position(), goal, 1e-3f, "tip");
        // The solver may only turn the bones. Reaching the goal by moving or stretching one would
        // show in these lengths.
        EXPECT_NEAR(Vector3::Distance(shoulder->position(), elbow->position()), 1.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(elbow->position(), hand->position()), 1.0f, 1e-4f);
    }
}

TEST_F(TwoBoneTest, AnUnreachableTargetGetsTheChainStraightTowardIt) {
    // The target is 5 m from the shoulder along x and the reach is 2 m, so elbow and hand end up 1
    // m and 2 m along that line.
    target->SetPosition({5, 2, 0});
    Step(1);
    ExpectNear(elbow->position(), {1, 2, 0}, 1e-3f, "mid");
    ExpectNear(hand->position(), {2, 2, 0}, 1e-3f, "tip");
}

TEST_F(TwoBoneTest, TheElbowBendsTowardTheHint) {
    auto* pole = &GameObject::Create("Pole")->transform();
    ik->hint = pole;
    // The target is 1.4 m below the shoulder. Half of that is 0.7, so the elbow must stand off the
    // line by sqrt(1 - 0.49), about 0.71 m, which is why 0.5 is a fair bound below.
    target->SetPosition({0, 0.6f, 0});
    for (float side : {1.0f, -1.0f}) {
        pole->SetPosition({side * 3, 1, 0});
        Step(1);
        ExpectNear(hand->position(), {0, 0.6f, 0}, 1e-3f, "tip");
        // Multiplying by the side turns both cases into the same test: the elbow is on the pole's
        // side.
        EXPECT_GT(elbow->position().x * side, 0.5f) << "side " << side;
    }
}

TEST_F(TwoBoneTest, WeightBlendsFromTheBonesOwnPoseWithoutCreeping) {
    // Taken before any frame has run, so this is the pose the bones were given and not a solved
    // one.
    const Vector3 rest = hand->position();
    target->SetPosition({1, 1.5f, 0.5f});
    ik->SetWeight(0);
    Step(3);
    ExpectNear(hand->position(), rest, 1e-5f, "weight 0");

    ik->SetWeight(0.5f);
    Step(1);
    const Vector3 half = hand->position();
    // Away from both ends, so a weight that was treated as all or nothing would fail here.
    EXPECT_GT(Vector3::Distance(half, rest), 0.1f);
    EXPECT_GT(Vector3::Distance(half, target->position()), 0.1f);
    Step(10);  // the blend starts from the bones' own pose each frame, not from its last output
    ExpectNear(hand->position(), half, 1e-4f, "weight 0.5 later");

    ik->SetWeight(1);
    Step(1);
    ExpectNear(hand->position(), target->position(), 1e-3f, "weight 1");
    // A weight above 1 is clamped to 1.
    ik->SetWeight(7);
    EXPECT_EQ(ik->weight(), 1.0f);
}

// Poses the shoulder itself every frame, as animation code would.
class Poser : public Component {
public:
    Transform* bone = nullptr;
    Quaternion pose;

protected:
    // Writes the same rotation each frame, over whatever the constraint left in the bone the frame
    // before.
    void Update() override { bone->SetLocalRotation(pose); }
};

TEST_F(TwoBoneTest, APoseWrittenByOtherCodeIsTheOneBlendedFrom) {
    auto* poser = GameObject::Create("Poser")->AddComponent<Poser>();
    poser->bone = shoulder;
    // A pose other than the one SetUp gave the shoulder, so a constraint that went back to the
    // first pose it saw would be caught.
    poser->pose = Quaternion::Euler(0, 0, 30);
    target->SetPosition({1, 1.5f, 0.5f});
    ik->SetWeight(0);
    // Two frames, so that the second starts after the constraint has already run once.
    Step(2);
    EXPECT_TRUE(shoulder->localRotation() == poser->pose);
    // At full weight the tip still reaches its target from the new starting pose.
    ik->SetWeight(1);
    Step(2);
    ExpectNear(hand->position(), target->position(), 1e-3f, "tip");
}

TEST_F(TwoBoneTest, TheTipTakesTheTargetsRotationByItsWeight) {
    target->SetPosition({1, 1.5f, 0.5f});
    target->SetRotation(Quaternion::Euler(0, 90, 0));
    Step(1);
    // The rotation weight has not been touched yet, so by default the tip takes the target's
    // rotation in full.
    EXPECT_LT(Quaternion::Angle(hand->rotation(), target->rotation()), 0.1f);
    // Only the rotation is let go: the hand then keeps the one its own bones give it, well away
    // from the target's 90 degrees.
    ik->targetRotationWeight = 0;
    Step(1);
    EXPECT_GT(Quaternion::Angle(hand->rotation(), target->rotation()), 10.0f);
}

TEST_F(TwoBoneTest, AChainThatIsNotAChainIsReportedOnceAndLeftAlone) {
    ExpectLogError("TwoBoneIKConstraint on 'Rig': mid must be under root and tip under mid");
    // The target has no parent, so it cannot be the middle of the chain.
    ik->mid = target;  // not under the root
    target->SetPosition({1, 1.5f, 0.5f});
    const Vector3 rest = hand->position();
    Step(3);
    // Three frames with the same broken setup log one error, not three, and no bone moves.
    EXPECT_EQ(Logged().Only(LogLevel::Error).size(), 1u);
    ExpectNear(hand->position(), rest, 1e-6f, "tip");
}

class AimTest : public Testing::EngineFixture {};

TEST_F(AimTest, TheAimAxisTurnsTowardTheWeightedTargets) {
    auto* head = &GameObject::Create("Head")->transform();
    auto* left = &GameObject::Create("Left")->transform();
    auto* right = &GameObject::Create("Right")->transform();
    left->SetPosition({-4, 0, 4});
    right->SetPosition({4, 0, 4});
    auto* aim = GameObject::Create("Aim")->AddComponent<MultiAimConstraint>();
    aim->constrained = head;
    // The source is 45 degrees to the left of forward, and the head sits at the origin, so its
    // forward axis must match that direction.
    aim->sources = {{left, 1.0f}};
    Step(1);
    ExpectNear(head->forward(), Vector3{-1, 0, 1}.Normalized(), 1e-3f, "one source");

    // Equal weights on mirrored sources cancel the sideways parts, which leaves straight ahead.
    aim->sources = {{left, 1.0f}, {right, 1.0f}};
    Step(1);
    ExpectNear(head->forward(), Vector3::Forward(), 1e-3f, "two sources");

    aim->sources = {{right, 1.0f}};
    aim->SetWeight(0.5f);
    // Half of the 45 degrees to the right source is 22.5. Running three frames shows that the turn
    // starts from the head's own pose each time instead of adding up.
    Step(3);
    EXPECT_NEAR(Vector3::Angle(head->forward(), Vector3::Forward()), 22.5f, 0.1f);

    // When the source weights sum to zero there is no direction to aim in, so the head returns to
    // its own rotation although the constraint's weight is still 0.5.
    aim->sources = {{right, 0.0f}};
    Step(1);
    ExpectNear(head->forward(), Vector3::Forward(), 1e-4f, "no weighted source");
}

}  // namespace
