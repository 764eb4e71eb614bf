// Ssanik's two-leg body: thumb strokes and the Q and E keys push the legs, the pushes fade and walk
// it forward (never back), veer it and the camera, slide on ice and lose a tenth on every bump; the
// rig moves the limbs with the thumbs and shows watched legs from their flags; the sounds follow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/TwoBoneIKConstraint.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/Input.h"
#include "game/characters/Traits/AnimateSsanikBehavior.h"
#include "game/characters/Traits/CharacterStates.h"
#include "game/characters/Traits/SsanikLegBehavior.h"
#include "game/characters/Traits/SsanikMoveBehavior.h"
#include "game/characters/Traits/SsanikRotateBehavior.h"
#include "game/characters/Traits/SsanikSoundBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "tests/game/characters/AbilityFixture.h"
#include "tests/game/characters/CharacterFixture.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Traits::SsanikLegBehavior;

namespace {

// The camera's turn of one OnRotationContinuous: the y of "(x, y, z)".
float TurnOf(const Testing::BusRecorder::Entry& entry) {
    // For "(0, 1.5, 0)" the text after the first comma is " 1.5, 0)"; stof skips the space and
    // stops at the next comma, giving 1.5.
    const std::string& text = entry.args.at(0);
    return std::stof(text.substr(text.find(',') + 1));
}

// For the legs' two-part pushes; the rig tests compare positions with the Vector3 version in
// Testing.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

class WalkerTest : public Testing::CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        traits = Spawn(Types::CharacterName::Ssanik);
        // The legs are told apart by their LegSide, so the order in which the components come back
        // does not matter.
        for (SsanikLegBehavior* leg : character->GetComponents<SsanikLegBehavior>()) {
            (leg->LegSide == SsanikLegBehavior::Leg::Left ? left : right) = leg;
        }
        move = character->GetComponent<Traits::SsanikMoveBehavior>();
        // A missing part is fatal: gtest skips the test body after a fatal failure in SetUp, so no
        // test follows a null pointer.
        ASSERT_TRUE(left && right && move);
        // Facing away from the camera, as a floor's start places it.
        character->transform().SetRotation(Engine::Quaternion::LookRotation(traits.Camera->GetForward()));
    }
    // Sets the pushes directly, past thumbs and keys. For both legs x is outward and y is forward,
    // so equal values are mirror images and not the same direction.
    void Push(Vector2 onLeft, Vector2 onRight) {
        left->Impulse = onLeft;
        right->Impulse = onRight;
    }
    float Yaw() const { return character->transform().eulerAngles().y; }

    Content::CharacterTraits traits;
    SsanikLegBehavior* left = nullptr;
    SsanikLegBehavior* right = nullptr;
    Traits::SsanikMoveBehavior* move = nullptr;
};

// A leg gains the thumb's change since the last event, so after several strokes the push equals
// the last thumb position, with x mirrored for the left leg. Rolls are counted by the size of a
// single change.
TEST_F(WalkerTest, StrokesPushTheirOwnLegOutwardAndForwardAndABigStepRolls) {
    // The stick events carry the thumb's direction from where it went down, of unit length.
    struct Case {
        const char* what;
        bool leftThumb;
        std::vector<Vector2> strokes;
        // In the leg's terms, with x outward: the left thumb's -0.6 is expected here as 0.6.
        Vector2 push;
        size_t rolls;
    };
    // The sweep's first event jumps from rest to (0, 1), a step of length 1, and rolls; the later
    // steps are about 0.2 long and do not. Drawing back from (-0.6, 0.8) to (0, 0) is another step
    // of length 1, hence two rolls.
    const std::vector<Case> cases = {
        {"left thumb out and up at once", true, {{-0.6f, 0.8f}}, {0.6f, 0.8f}, 1},
        {"right thumb out and up at once", false, {{0.6f, 0.8f}}, {0.6f, 0.8f}, 1},
        {"left thumb inward pushes nothing", true, {{0.6f, 0.8f}}, {0, 0.8f}, 1},
        {"swept round in small steps",
         true,
         {{0, 1}, {-0.2f, 0.98f}, {-0.39f, 0.92f}, {-0.56f, 0.83f}},
         {0.56f, 0.83f},
         1},
        {"drawn back takes the push away", true, {{-0.6f, 0.8f}, {0, 0}}, {0, 0}, 2},
    };
    for (const Case& c : cases) {
        // The legs are shared by the cases and no tick runs in this loop to fade them, so the last
        // push has to be cleared by hand.
        Push({}, {});
        // A new recorder for each case, so the count of rolls starts at zero.
        Testing::BusRecorder bus(EventEmitter::OnRoll);
        if (c.leftThumb)
            EventEmitter::EmitLeftTap({300, 900});
        else
            EventEmitter::EmitRightTap({800, 900});
        for (Vector2 stroke : c.strokes) {
            if (c.leftThumb)
                EventEmitter::EmitLeftJoystickMovementNorm(stroke);
            else
                EventEmitter::EmitRightJoystickMovementNorm(stroke);
        }
        SsanikLegBehavior* pushed = c.leftThumb ? left : right;
        SsanikLegBehavior* other = c.leftThumb ? right : left;
        // Before the tick's clamp: what was drawn back past the start shows below zero.
        const Vector2 push{std::max(pushed->Impulse.x, 0.0f), std::max(pushed->Impulse.y, 0.0f)};
        ExpectNear(push, c.push, c.what);
        // A stroke must not leak to the other side, not even as a value below zero, so this one is
        // compared without the clamp.
        ExpectNear(other->Impulse, {0, 0}, std::string(c.what) + ": the other leg");
        EXPECT_EQ(bus.Entries().size(), c.rolls) << c.what;
        // Lifting the thumb ends the stroke, and the next case begins with a new tap.
        if (c.leftThumb)
            EventEmitter::EmitLeftUntap();
        else
            EventEmitter::EmitRightUntap();
    }
}

TEST_F(WalkerTest, APushFadesByOnePerSecondAndABumpTakesATenthOfBoth) {
    game->state = Types::State::Menu;  // standing still, the legs still tick
    Push({0.5f, 2}, {1, 1});
    // The bump acts within the event itself, before any tick: 0.5 becomes 0.45 and 2 becomes 1.8.
    EventEmitter::EmitCollide();
    ExpectNear(left->Impulse, {0.45f, 1.8f}, "left after a bump");
    ExpectNear(right->Impulse, {0.9f, 0.9f}, "right after a bump");
    // 25 steps of 0.02 s fade half a unit: 1.8 to 1.3 and 0.9 to 0.4, while 0.45 would pass zero
    // and stops there.
    FixedSteps(25);
    ExpectNear(left->Impulse, {0, 1.3f}, "faded half a second, never below zero");
    ExpectNear(right->Impulse, {0.4f, 0.4f}, "right faded");
}

// Shows that a key press plays a whole stroke by itself: it goes on after the key is released, and
// a second press during it starts nothing.
TEST_F(WalkerTest, TheQAndEKeysStrokeTheirLegOncePerPress) {
    Engine::Input::Install();
    Testing::BusRecorder bus(EventEmitter::OnLeftTap, EventEmitter::OnLeftUntap, EventEmitter::OnRoll,
                             EventEmitter::OnRightTap);
    // Outside play the body stands still while the legs still tick, so no bump can take from the
    // push.
    game->state = Types::State::Menu;
    Engine::Input::QueueKey(Engine::KeyCode::Q, true);
    FixedSteps(1);
    Engine::Input::QueueKey(Engine::KeyCode::Q, false);
    FixedSteps(3);
    Engine::Input::QueueKey(Engine::KeyCode::Q, true);  // again while the stroke runs: nothing
    FixedSteps(1);
    Engine::Input::QueueKey(Engine::KeyCode::Q, false);
    // Brings the total to 20 steps, 0.4 s, which is long enough for the stroke to end and raise
    // its untap.
    FixedSteps(15);
    // A second press that was accepted would add another tap and roll to this list.
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"OnLeftTap", "OnRoll", "OnLeftUntap"}));
    // Out and up by a half each, less the fade over the stroke.
    EXPECT_NEAR(left->Impulse.x, 0.5f - 0.02f * 19, 0.03f);
    // Both parts start at a half and fade at the same pace; the push outlives the untap, which
    // does not take it back.
    EXPECT_NEAR(left->Impulse.y, left->Impulse.x, 1e-4f);
    ExpectNear(right->Impulse, {0, 0}, "the right leg");

    Engine::Input::QueueKey(Engine::KeyCode::E, true);
    FixedSteps(2);
    // The recorder still holds the three entries of the Q stroke, so the E stroke begins at index
    // 3.
    EXPECT_EQ(bus.Names().at(3), "OnRightTap");
    // Two ticks fade at most 0.04 from the half, so about 0.46 is left.
    EXPECT_GT(right->Impulse.y, 0.4f);
}

TEST_F(WalkerTest, EqualPushesWalkStraightAheadAtTwiceTheSpeedForAsLongAsTheyLast) {
    Testing::BusRecorder bus(EventEmitter::OnRotationContinuous);
    const Vector3 ahead = character->transform().forward();
    const float yaw = Yaw();
    const Vector3 start = Position();
    Push({0, 0.5f}, {0, 0.5f});
    // Pushes of 0.5 last for 25 of these 40 steps; the rest would lengthen the path if the body
    // did not stop with them.
    FixedSteps(40);
    const Vector3 walked = Position() - start;
    const float speed = traits.Speed->Speed;
    // Twice the speed for 0.5 s, so the distance comes out equal to the speed value itself.
    EXPECT_NEAR(Vector3::Dot(walked, ahead), 2 * speed * 0.5f, 0.1f) << "moving for half a second";
    // The cross product with a unit vector has the length of the part at right angles to it, which
    // is the drift off the line.
    EXPECT_NEAR(Vector3::Cross(walked, ahead).Magnitude(), 0, 0.01f);
    EXPECT_NEAR(Yaw(), yaw, 0.01f);
    // Without this check the loop below would pass on an empty record. The event is sent even when
    // there is nothing to turn.
    ASSERT_FALSE(bus.Entries().empty());
    for (const auto& entry : bus.Entries()) EXPECT_EQ(TurnOf(entry), 0) << "no turn of the camera";
}

TEST_F(WalkerTest, ALeftPushAloneVeersTheBodyAndTurnsTheCameraEachTick) {
    Testing::BusRecorder bus(EventEmitter::OnRotationContinuous);
    Push({0.6f, 0.8f}, {0, 0});
    // One step only, so that the single event can be compared with the Movement of the same tick.
    FixedSteps(1);
    EXPECT_LT(move->Movement.x, 0);
    EXPECT_GT(move->Movement.z, 0);
    ASSERT_EQ(bus.Entries().size(), 1u);
    // The turn is a twentieth of the sideways movement and positive here, although Movement.x is
    // negative: the body veers one way and the view turns the other.
    EXPECT_NEAR(TurnOf(bus.Entries().front()), 0.05f * std::fabs(move->Movement.x), 1e-3f);
    const Vector3 from = character->transform().forward();
    // Kept for the cross product below, whose y is positive when the view has turned from +z
    // toward +x.
    const Vector3 viewFrom = traits.Camera->GetForward();
    FixedSteps(10);
    // Like a paddle's stroke on the left, a left push steers the view to the right...
    EXPECT_GT(Vector3::Cross(viewFrom, traits.Camera->GetForward()).y, 0.1f);
    // ...and the body turns toward where the push leads, seen from the camera.
    const Vector3 heading =
        (traits.Camera->GetForward() * move->Movement.z + traits.Camera->GetRight() * move->Movement.x).Normalized();
    // A dot product of 0.97 allows about 14 degrees between body and heading, since the body turns
    // toward it over several ticks.
    EXPECT_GT(Vector3::Dot(character->transform().forward(), heading), 0.97f);
    // Below 0.999 means more than about 2.5 degrees away from the old direction, so the check
    // above cannot pass on a body that never turned.
    EXPECT_LT(Vector3::Dot(character->transform().forward(), from), 0.999f) << "it turned";
    // The turn is about the upright axis alone; the body must not tip toward its heading.
    EXPECT_NEAR(character->transform().eulerAngles().x, 0, 1e-3f);
    EXPECT_NEAR(character->transform().eulerAngles().z, 0, 1e-3f);

    // Fallen, it neither turns nor walks.
    traits.Fall->Fall();
    const float yaw = Yaw();
    // Renewed because the earlier steps have faded the first push; a body that holds still now
    // does so because it has fallen.
    Push({0.6f, 0.8f}, {0, 0});
    FixedSteps(5);
    EXPECT_NEAR(Yaw(), yaw, 0.01f);
}

TEST_F(WalkerTest, OutsidePlayAndTheLobbyOrWithItsControllerOffItStandsStill) {
    for (bool controllerOff : {false, true}) {
        // Each round breaks one condition and keeps the other: first a wrong state with the
        // controller on, then Play with the controller off.
        game->state = controllerOff ? Types::State::Play : Types::State::Machine;
        traits.Controller->SetEnabled(!controllerOff);
        Testing::BusRecorder bus(EventEmitter::OnRotationContinuous);
        const Vector3 start = Position();
        Push({0.6f, 0.8f}, {0, 0.8f});
        FixedSteps(10);
        EXPECT_LT((Position() - start).Magnitude(), 1e-4f) << (controllerOff ? "controller off" : "at a machine");
        // Stricter than equal pushes while walking, which still send events with a turn of 0; here
        // none may be sent.
        EXPECT_TRUE(bus.Entries().empty()) << (controllerOff ? "controller off" : "at a machine");
    }
}

TEST_F(WalkerTest, OnIceItSlidesOnAfterThePushesAreGone) {
    // The count is set directly, without an ice volume, so the slide depends on this number alone.
    character->GetComponent<Traits::IStateBehavior>()->SetIceCount(1);
    Push({0, 0.2f}, {0, 0.2f});
    FixedSteps(12);  // the pushes are gone after 0.2 s
    ExpectNear(left->Impulse, {0, 0}, "faded");
    // Measured from after the pushes have run out, so any further way comes from sliding.
    const Vector3 before = Position();
    FixedSteps(10);
    EXPECT_GT(Vector3::Dot(Position() - before, character->transform().forward()), 0.01f);
}

TEST_F(WalkerTest, WalkingIntoAWallBumpsBothLegs) {
    Box("Wall", Position() + character->transform().forward() * 0.7f, {6, 3, 0.2f});
    Testing::BusRecorder bus(EventEmitter::OnCollide);
    // Pushes of 3 would last 3 s, far longer than the 0.6 s walked here, so the body keeps
    // pressing against the wall.
    Push({0, 3}, {0, 3});
    FixedSteps(30);
    EXPECT_FALSE(bus.Entries().empty());
    // The limit is 2.1. Even a bump at the very start would leave 2.7 - 0.6 = 2.1, which is not
    // below it, so more than one bump is needed to pass.
    EXPECT_LT(left->Impulse.y, 3 - 0.6f - 0.3f) << "faded, and a tenth less per bump";
}

// --- The rig and the sounds ----------------------------------------------------------------------

class WalkerRigTest : public Testing::CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        // A bare body with no walking parts, kept inactive until the rig has its states and
        // targets.
        body = GameObject::Create("Ssanik", nullptr, false);
        state = body->AddComponent<Traits::SpStateBehavior>();
        own = body->AddComponent<Traits::SpSsanikStateBehavior>();
        rig = body->AddComponent<Traits::AnimateSsanikBehavior>();
        rig->State = state;
        rig->SsanikStateBehavior = own;
        rig->LeftLegTarget = Target("LeftLeg", {0.1f, 0, 0});
        rig->RightLegTarget = Target("RightLeg", {-0.1f, 0, 0});
        rig->LeftHandTarget = Target("LeftHand", {0.3f, 0.8f, 0});
        rig->RightHandTarget = Target("RightHand", {-0.3f, 0.8f, 0});
        // The left leg's constraint is the one wired, and the weight test below reads just that
        // one.
        rig->LeftLegConstraint = body->AddComponent<Engine::TwoBoneIKConstraint>();
        body->SetActive(true);
        // Lets the rig run once with the limbs at rest before a test moves a thumb; the expected
        // positions are offsets from these places.
        FixedSteps(1);
    }
    // Targets are children of the body, so their local positions stay comparable wherever the body
    // stands.
    GameObject* Target(const char* name, Vector3 at) {
        GameObject* target = GameObject::Create(name, &body->transform());
        target->transform().SetLocalPosition(at);
        return target;
    }
    Vector3 At(const Engine::Ref<GameObject>& target) const { return target->transform().localPosition(); }

    GameObject* body = nullptr;
    Traits::SpStateBehavior* state = nullptr;
    Traits::SpSsanikStateBehavior* own = nullptr;
    Traits::AnimateSsanikBehavior* rig = nullptr;
};

TEST_F(WalkerRigTest, TheLegsReachWithTheirThumbsAndTheHandsSwingWithTheOtherLeg) {
    EventEmitter::EmitLeftTap({});
    EventEmitter::EmitLeftJoystickMovementNorm({-0.6f, 0.8f});
    // The flags change within the event, before any step, while the limbs need steps to follow.
    EXPECT_TRUE(own->GetIsLeftLegMoving());
    EXPECT_FALSE(own->GetIsRightLegMoving());
    FixedSteps(1);
    // One step covers half the way: the thumb's (-0.6, 0.8) times 0.05 is an offset of (-0.03,
    // 0.04), and half of that is (-0.015, 0.02).
    Testing::ExpectNear(At(rig->LeftLegTarget), {0.1f - 0.3f * 0.05f, 0, 0.4f * 0.05f}, "halfway after one step");
    FixedSteps(20);
    Testing::ExpectNear(At(rig->LeftLegTarget), {0.1f - 0.6f * 0.05f, 0, 0.8f * 0.05f}, "all the way");
    // Hands reach a little further than legs, by 0.0625 instead of 0.05: x goes from -0.3 to
    // -0.2625 and z from 0 to 0.05.
    Testing::ExpectNear(At(rig->RightHandTarget), {-0.3f + 0.6f * 0.0625f, 0.8f, 0.8f * 0.0625f},
                        "the right hand swings with the left leg, mirrored");
    Testing::ExpectNear(At(rig->LeftHandTarget), {0.3f, 0.8f, 0}, "the left hand waits for the right leg");

    EventEmitter::EmitRightJoystickMovementNorm({-1, 0});  // inward: the leg stays, the flag says moving
    // The flag follows the thumb and not the leg, so it is on even for a stroke that moves
    // nothing.
    EXPECT_TRUE(own->GetIsRightLegMoving());
    FixedSteps(20);
    Testing::ExpectNear(At(rig->RightLegTarget), {-0.1f, 0, 0}, "a leg reaches only outward and forward");
    EventEmitter::EmitLeftUntap();
    EXPECT_FALSE(own->GetIsLeftLegMoving());
    FixedSteps(20);
    Testing::ExpectNear(At(rig->LeftLegTarget), {0.1f, 0, 0}, "back at rest");
}

// While the animation has the limbs the constraint's weight is 0, and it changes within one step,
// without a blend.
TEST_F(WalkerRigTest, WorkingOrFallenTheAnimationDrivesTheLimbs) {
    // Forward comes last, so the weight has to return to 1 after the two actions that switch it
    // off.
    for (auto action : {Types::HumanoidAnimationAction::Interact, Types::HumanoidAnimationAction::Fall,
                        Types::HumanoidAnimationAction::Forward}) {
        state->SetHumanoidAnimationAction(action);
        FixedSteps(1);
        EXPECT_EQ(rig->LeftLegConstraint->weight(), action == Types::HumanoidAnimationAction::Forward ? 1 : 0)
            << Engine::ToString(action);
    }
}

TEST_F(WalkerRigTest, AWatchingPeerShowsALegInTheStrokePoseExactlyWhileItsFlagIsOn) {
    // Replaces the rig's state access with a watching one, while the leg flags are still read from
    // the same companion.
    auto* watching = body->AddComponent<Testing::WatchingState>();
    rig->State = watching;
    EventEmitter::EmitLeftJoystickMovementNorm({-0.6f, 0.8f});  // this device's thumb
    FixedSteps(20);
    Testing::ExpectNear(At(rig->LeftLegTarget), {0.1f - 0.6f * 0.05f, 0, 0.8f * 0.05f}, "every walker hears them");
    EventEmitter::EmitLeftUntap();
    own->SetIsLeftLegMoving(true);
    // The event carries the body's id and not the flag's value, so the flag has to be set before
    // it is raised.
    EventEmitter::EmitSsanikLeftLegMoving(body->GetInstanceID());
    FixedSteps(20);
    // A fixed pose of (-0.5, 0.5) times 0.05, giving x = 0.075 and z = 0.025, different from the
    // thumb's pose above so the two cannot be confused.
    Testing::ExpectNear(At(rig->LeftLegTarget), {0.1f - 0.5f * 0.05f, 0, 0.5f * 0.05f}, "the flag's pose");
    own->SetIsLeftLegMoving(false);
    EventEmitter::EmitSsanikLeftLegMoving(body->GetInstanceID());
    FixedSteps(20);
    Testing::ExpectNear(At(rig->LeftLegTarget), {0.1f, 0, 0}, "flag off");

    rig->State = state;  // the controlling peer keeps its own thumbs' pose
    own->SetIsRightLegMoving(true);
    EventEmitter::EmitSsanikRightLegMoving(body->GetInstanceID());
    FixedSteps(20);
    // The flag is on and its event was raised, yet the leg rests, because the right thumb has not
    // moved.
    Testing::ExpectNear(At(rig->RightLegTarget), {-0.1f, 0, 0}, "with access the flag is ignored");
}

TEST_F(WalkerTest, RollingSoundsFor2SecondsAfterTheLastRollAndWadingInWater) {
    auto* sound = character->GetComponent<Traits::SsanikSoundBehavior>();
    ASSERT_TRUE(sound);
    using State = Traits::SsanikSoundBehavior::State;
    // The body stands still in the menu, so no walking or bump adds to the sounds.
    game->state = Types::State::Menu;
    EventEmitter::EmitRoll();
    FixedSteps(1);
    EXPECT_EQ(sound->CurrentState(), State::Roll);
    EXPECT_EQ(sound->Source->clip(), sound->Rolls.front());
    // The pitch is varied within a range, so the test checks its bounds, 0.9 included and 1.0 not,
    // instead of one value.
    EXPECT_GE(sound->Source->pitch(), 0.9f);
    EXPECT_LT(sound->Source->pitch(), 1.0f);
    // Written directly, with no water volume around, to switch wading on and off between two
    // steps.
    traits.Speed->InWater = true;
    FixedSteps(1);
    EXPECT_EQ(sound->CurrentState(), State::Water) << "at once";
    traits.Speed->InWater = false;
    // 97 steps since the roll, 1.94 s: the two seconds went on running during the wading, and the
    // roll sound comes back for what is left of them.
    FixedSteps(95);
    EXPECT_EQ(sound->CurrentState(), State::Roll);
    // 107 steps make 2.14 s, past the two seconds, so the sound falls back to idle.
    FixedSteps(10);
    EXPECT_EQ(sound->CurrentState(), State::Idle);
}

}  // namespace
