// Rolling the ball: the stick's push along the camera's axes up to the top speed, the brake per
// fixed step, and the states in which the stick counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/characters/BallLevel/BallMoveBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "tests/game/core/ProfileTestSupport.h"

using BallLevel::BallMoveBehavior;
using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector3;

namespace {

class BallMoveTest : public Testing::ProfileFixture {
protected:
    static constexpr double STEP = 0.02;  // one fixed step a frame

    void SetUp() override {
        ProfileFixture::SetUp();
        game = MakeGameState();
        game->state = Types::State::ZurezorChallenge;
        GameObject* ball = GameObject::Create("Ball", nullptr, false);
        ball->SetTag("Player");
        ball->AddComponent<Engine::SphereCollider>(0.5f);
        body = ball->AddComponent<Engine::Rigidbody>();
        body->SetUseGravity(false);  // free of the ground, so the velocity is the push and brake alone
        body->SetMass(3);
        move = ball->AddComponent<BallMoveBehavior>();
        move->Rigidbody = Engine::Ref<Engine::Rigidbody>(body);
        move->Speed = 1;
        move->Acceleration = 0.3f;
        move->BrakeSpeed = 0.25f;
        GameObject* rig = GameObject::Create("Rig");
        auto* camera = rig->AddComponent<Traits::CameraBehavior>();
        camera->Parent = Engine::Ref<GameObject>(ball);
        move->CameraBehavior = Engine::Ref<Traits::CameraBehavior>(camera);
        ball->SetActive(true);
        Step(1, STEP);                                                      // the rig takes its starting pose
        rig->transform().SetRotation(Engine::Quaternion::Euler(0, 90, 0));  // forward +x, right -z
        body->SetVelocity(Vector3::Zero());
    }

    // The speed after each of `steps` fixed steps, with `each` done before every step.
    std::vector<float> Speeds(int steps, const std::function<void()>& each = nullptr) {
        std::vector<float> speeds;
        for (int i = 0; i < steps; ++i) {
            if (each) each();
            Step(1, STEP);
            speeds.push_back(body->velocity().Magnitude());
        }
        return speeds;
    }
    static void ExpectSpeeds(const std::vector<float>& actual, const std::vector<float>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "step " << i + 1;
    }

    Core::GameState* game = nullptr;
    Engine::Rigidbody* body = nullptr;
    BallMoveBehavior* move = nullptr;
};

TEST_F(BallMoveTest, TheStickAddsAtMostTheAccelerationPerStepUpToTheTopSpeed) {
    struct Case {
        const char* name;
        Vector3 stick;
        Vector3 start;
        std::vector<float> speeds;
        Vector3 heading;  // the direction of travel at the end
    };
    const Case cases[] = {
        {"full forward", {0, 0, 1}, {}, {0.3f, 0.6f, 0.9f, 1, 1}, {1, 0, 0}},
        {"half forward pushes half as hard", {0, 0, 0.5f}, {}, {0.15f, 0.3f, 0.45f, 0.6f, 0.75f}, {1, 0, 0}},
        {"full right", {1, 0, 0}, {}, {0.3f, 0.6f, 0.9f, 1, 1}, {0, 0, -1}},
        {"a diagonal is no faster", {1, 0, 1}, {}, {0.3f, 0.6f, 0.9f, 1, 1}, Vector3{1, 0, -1}.Normalized()},
        {"already faster: no push", {0, 0, 1}, {0, 0, 2}, {2, 2, 2, 2, 2}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body->SetVelocity(c.start);
        EventEmitter::EmitMovement(c.stick);
        ExpectSpeeds(Speeds(5), c.speeds);
        EXPECT_LT(Vector3::Distance(body->velocity().Normalized(), c.heading), 1e-3f);
        EventEmitter::EmitMovement(Vector3::Zero());
    }
}

TEST_F(BallMoveTest, EachBrakeRequestSlowsTheBallForOneStepAndNeverPastRest) {
    body->SetVelocity({0, 0, 0.6f});
    ExpectSpeeds(Speeds(4, [] { EventEmitter::EmitBrake(); }), {0.35f, 0.1f, 0, 0});
    EXPECT_LT(body->velocity().Magnitude(), 1e-5f) << "no turning back at rest";

    body->SetVelocity({0, 0, 0.6f});
    EventEmitter::EmitBrake();
    EventEmitter::EmitBrake();  // twice before one step is still one step's brake
    ExpectSpeeds(Speeds(3), {0.35f, 0.35f, 0.35f});
}

TEST_F(BallMoveTest, TheStickCountsOnlyInTheChallengeAndAnyStateChangeLetsItGo) {
    game->state = Types::State::ZurezorFail;
    EventEmitter::EmitMovement({0, 0, 1});
    ExpectSpeeds(Speeds(2), {0, 0});

    game->state = Types::State::ZurezorChallenge;
    EventEmitter::EmitMovement({0, 0, 1});
    ExpectSpeeds(Speeds(1), {0.3f});
    EventEmitter::EmitStateChange(Types::State::ZurezorFail);
    ExpectSpeeds(Speeds(2), {0.3f, 0.3f});
}

}  // namespace
