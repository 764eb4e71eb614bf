// The walking character's velocity and turning as pure functions of one tick's inputs, and the
// same traits driving a capsule on a floor: the stick moves it away from the camera, it jumps and
// lands, and it slides on ice without flying off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/Traits/MoveBehavior.h"
#include "game/characters/Traits/RotateBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/online/External/LogsController.h"
#include "tests/game/characters/CharacterFixture.h"
#include "tests/support/Analytics.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::Quaternion;
using Engine::Vector3;
using Testing::ExpectNear;
using Traits::MoveArgs;
using Traits::MoveBehavior;
using Traits::RotateArgs;
using Traits::RotateBehavior;

namespace {

constexpr float DT = 0.02f;
constexpr Vector3 JUMP{0, 40, 2};
constexpr float GRAVITY = -9.8f;

MoveArgs Args(Vector3 input, float speed = 2, float stamina = 100) {
    MoveArgs args;
    args.InputMovement = input;
    args.Forward = Vector3::Forward();
    args.Right = Vector3::Right();
    args.SelfForward = Vector3::Forward();
    args.JumpDirection = JUMP;
    args.Speed = speed;
    args.Gravity = GRAVITY;
    args.Stamina = stamina;
    args.DeltaTime = DT;
    return args;
}

TEST(HandleMoveTest, VelocityForEachKindOfTick) {
    const float diagonal = 2 / std::sqrt(2.0f);
    struct Case {
        const char* what;
        MoveArgs args;
        Vector3 expected;
    };
    auto jump = [](MoveArgs args) {
        args.HasJump = true;
        return args;
    };
    auto onIce = [](MoveArgs args, Vector3 previous) {
        args.OnIceCounter = 1;
        args.PrevControllerMovement = previous;
        return args;
    };
    MoveArgs cameraDown = Args({0, 0, 1});
    cameraDown.Forward = Vector3::Zero();
    const Case cases[] = {
        {"forward: speed along the camera's forward, constant fall", Args({0, 0, 1}), {0, GRAVITY, 2}},
        {"diagonal input is no faster than straight", Args({1, 0, 1}), {diagonal, GRAVITY, diagonal}},
        {"half a stick is full speed: the input gives the direction only", Args({0.5f, 0, 0}), {2, GRAVITY, 0}},
        {"no input still falls", Args({0, 0, 0}), {0, GRAVITY, 0}},
        {"a camera looking straight down has no forward", cameraDown, {0, GRAVITY, 0}},
        {"jump: forward and up, no fall that tick", jump(Args({1, 0, 0})), {0, 40, 2}},
        {"jump with exactly its cost in stamina", jump(Args({0, 0, 0}, 2, 4)), {0, 40, 2}},
        {"jump refused below its cost", jump(Args({0, 0, 1}, 2, 3.99f)), {0, GRAVITY, 2}},
        {"jump refused while stopped (fallen or downed)", jump(Args({0, 0, 1}, 0)), {0, GRAVITY, 0}},
        {"ice keeps 95% of the last slide", onIce(Args({0, 0, 1}), {2, GRAVITY, 0}), {1.9f, GRAVITY, 0.1f}},
        {"ice after a jump: the rise does not carry over", onIce(Args({0, 0, 0}), {0, 40, 2}), {0, GRAVITY, 1.9f}},
        {"a jump on ice is the plain jump", jump(onIce(Args({0, 0, 0}), {3, GRAVITY, 0})), {0, 40, 2}},
    };
    for (const Case& c : cases) ExpectNear(MoveBehavior::HandleMove(c.args), c.expected, c.what);
}

RotateArgs Turn(float selfYaw, Vector3 movement, float dt = DT) {
    RotateArgs args;
    args.PrevRotation = Quaternion::Euler(0, 33, 0);
    args.Movement = movement;
    args.SelfRotation = Quaternion::Euler(0, selfYaw, 0);
    args.SelfForward = args.SelfRotation * Vector3::Forward();
    args.CameraForward = Vector3::Forward();
    args.CameraRight = Vector3::Right();
    args.DeltaTime = dt;
    return args;
}

float Yaw(Quaternion q) { return q.EulerAngles().y; }

TEST(HandleRotationTest, TurnsATenthOfTheWayPerTenthOfASecondAboutTheVertical) {
    // A fifth of the way by blending the rotations: 90 degrees become about 17.
    EXPECT_NEAR(Yaw(RotateBehavior::HandleRotation(Turn(0, {1, 0, 0}))), 17.06f, 0.05f);
    // A long tick goes the whole way and no further.
    EXPECT_NEAR(Yaw(RotateBehavior::HandleRotation(Turn(0, {1, 0, 0}, 0.5f))), 90.0f, 0.01f);

    // Standing, fallen or downed: the rotation of the last tick, whatever the body faces now.
    RotateArgs fallen = Turn(0, {1, 0, 0});
    fallen.HasFallen = true;
    RotateArgs downed = Turn(0, {1, 0, 0});
    downed.IsDowned = true;
    for (const RotateArgs& args : {Turn(0, {0, 0, 0}), fallen, downed}) {
        EXPECT_TRUE(RotateBehavior::HandleRotation(args) == Quaternion::Euler(0, 33, 0));
    }
}

TEST(HandleRotationTest, AHalfTurnTurnsTheBodyWhicheverWayItFaces) {
    // Facing along x, the general shortest arc to the opposite heading has a horizontal axis: the
    // body would roll over and, with its tilt stripped, never turn round.
    for (float yaw : {0.0f, 90.0f, 270.0f}) {
        const Vector3 back = Quaternion::Euler(0, yaw, 0) * Vector3::Back();
        const Quaternion result = RotateBehavior::HandleRotation(Turn(yaw, back));
        const Vector3 up = result * Vector3::Up();
        EXPECT_NEAR(up.y, 1.0f, 1e-4f) << "facing " << yaw;
        const float turned = std::fabs(std::remainder(Yaw(result) - yaw, 360.0f));
        EXPECT_NEAR(turned, 28.07f, 0.05f) << "facing " << yaw;
    }
}

class MovementTest : public Testing::CharacterFixture {};

TEST_F(MovementTest, TheStickMovesTheCharacterAwayFromTheCameraAndTurnsItThere) {
    auto* logs = Testing::AddAnalytics(*Engine::GameObject::Create("Logs"));
    Content::CharacterTraits traits = Spawn();
    ASSERT_TRUE(traits.Move->IsGrounded());
    const Vector3 start = Position();
    const Vector3 away = traits.Camera->GetForward();
    ASSERT_NEAR(away.Magnitude(), 1.0f, 1e-4f);

    EventEmitter::EmitMovement({0, 0, 1});
    FixedSteps(50);  // one second at walking speed: (3 * 0.1 + 1) m
    const Vector3 travelled = Position() - start;
    EXPECT_NEAR(Vector3::Dot(travelled, away), 1.3f, 0.03f);
    EXPECT_NEAR(travelled.y, 0.0f, 0.01f);
    EXPECT_GT(Vector3::Dot(character->transform().forward(), away), 0.99f);
    EXPECT_TRUE(traits.Move->IsGrounded());

    // A change of state stops the character until the stick moves again; outside the moving
    // states the stick is ignored.
    game->state = Types::State::Machine;
    EventEmitter::EmitStateChange(Types::State::Machine);
    EventEmitter::EmitMovement({0, 0, 1});
    const Vector3 stopped = Position();
    FixedSteps(10);
    EXPECT_NEAR(Vector3::Distance(Position(), stopped), 0.0f, 1e-3f);

    // The first movement is logged, once.
    EXPECT_EQ(logs->Events(), (std::vector<External::LogsController::LoggedEvent>{{"move", "", ""}}));
}

TEST_F(MovementTest, AJumpRisesForOneTickAndTheConstantFallBringsItDown) {
    Content::CharacterTraits traits = Spawn();
    const float floorY = Position().y;
    EventEmitter::EmitJump();
    FixedSteps(1);
    EXPECT_NEAR(Position().y - floorY, traits.Move->JumpDirection.y * DT, 0.01f);
    EXPECT_FALSE(traits.Move->IsGrounded());
    FixedSteps(10);  // 0.8 m at 9.8 m/s takes about 0.08 s
    EXPECT_NEAR(Position().y, floorY, 0.01f);
    EXPECT_TRUE(traits.Move->IsGrounded());
    // A refused jump is dropped, not kept for later.
    game->Stamina = 1;
    EventEmitter::EmitJump();
    FixedSteps(1);
    game->Stamina = 100;
    FixedSteps(1);
    EXPECT_NEAR(Position().y, floorY, 0.01f);
}

TEST_F(MovementTest, OnIceTheCharacterSlidesOnAfterTheStickAndAJumpRisesNoHigherThanOnTheFloor) {
    Box("Ice", {0, 0.5f, 0}, {30, 3, 30}, 0, true)->SetTag("Ice");
    Content::CharacterTraits traits = Spawn();
    ASSERT_EQ(traits.State->GetIceCount(), 1);
    const float floorY = Position().y;

    EventEmitter::EmitMovement({0, 0, 1});
    FixedSteps(50);
    EventEmitter::EmitMovement({0, 0, 0});
    const Vector3 released = Position();
    FixedSteps(5);
    EXPECT_GT(Vector3::Distance(Position(), released), 0.05f);

    float highest = floorY;
    EventEmitter::EmitJump();
    for (int i = 0; i < 50; ++i) {
        FixedSteps(1);
        highest = std::max(highest, Position().y);
    }
    EXPECT_NEAR(highest - floorY, traits.Move->JumpDirection.y * DT, 0.02f);
    EXPECT_NEAR(Position().y, floorY, 0.01f);
}

TEST_F(MovementTest, TheStartOfARunDashesWithItsEffects) {
    Content::CharacterTraits traits = Spawn();
    Testing::BusRecorder bus(EventEmitter::OnEffect, EventEmitter::OnSoundTargeted, EventEmitter::OnDashEffect);
    const std::string id = std::to_string(character->GetInstanceID());
    EventEmitter::EmitMovement({0, 0, 1});
    FixedSteps(2);
    EXPECT_TRUE(bus.Texts().empty());
    game->IsRunning = true;
    FixedSteps(10);
    ASSERT_EQ(bus.Texts().size(), 3u);
    EXPECT_EQ(bus.Texts()[1], "OnSoundTargeted(Whoosh, " + id + ")");
    EXPECT_EQ(bus.Texts()[2], "OnDashEffect(" + id + ")");
    (void)traits;
}

}  // namespace
