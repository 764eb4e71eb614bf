// The animation drivers: the action each chooses from the character's state, what the animator is
// told for each action, the ball body's poses, and the togglers that point a driver at the shown skin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "game/characters/Traits/AnimateBallBehavior.h"
#include "game/characters/Traits/AnimateBirdBehavior.h"
#include "game/characters/Traits/AnimateHumanoidBehavior.h"
#include "game/characters/Traits/AnimateTogglers.h"
#include "game/characters/Traits/CharacterStates.h"
#include "game/characters/Traits/SpStateBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "tests/support/EngineFixture.h"

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using Types::BallAnimationAction;
using Types::HumanoidAnimationAction;
using Types::State;

namespace {

// What a driver reads, set per case.
struct Situation {
    // Shown in the trace when a case fails. The cases use designated initialisers, which must
    // follow declaration order, so moving these fields breaks the tables. The defaults describe a
    // rested character standing in play, and a case lists only what differs.
    const char* name;
    bool fallen = false;
    bool downed = false;
    State state = State::Play;
    Vector2 input = Vector2::Zero();
    bool running = false;
    float stamina = 100;
};

// Holds one character with one state access, which the drivers under test write their chosen
// action to. The tests either tick a driver by hand to see its choice, or write an action
// themselves and step the engine to see it played.
class AnimationDriversTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game = GameObject::Create("GameState")->AddComponent<Core::GameState>();
        character = GameObject::Create("Character");
        state = character->AddComponent<Traits::SpStateBehavior>();
    }

    // Spreads a situation over the three places a driver reads: the game state, the downed flag on
    // the state access, and the callbacks in its inputs.
    void Apply(const Situation& at, Traits::AnimateInputs& inputs) {
        game->state = at.state;
        game->IsRunning = at.running;
        game->Stamina = at.stamina;
        state->SetIsDowned(at.downed);
        // The callbacks capture copies, so the situation may be a temporary. They keep returning
        // those values until the next Apply replaces them.
        inputs.HasFallen = [fallen = at.fallen] { return fallen; };
        inputs.InputMovement = [input = at.input] { return input; };
    }

    Core::GameState* game = nullptr;
    GameObject* character = nullptr;
    Traits::SpStateBehavior* state = nullptr;
};

const Vector2 AHEAD{0, 1};

// The overlapping cases fix the order: a fall at a machine gives Fall, not Interact, and a pushed
// stick at a machine gives Interact, not Forward. Running needs the toggle, a moving stick and
// stamina together.
TEST_F(AnimationDriversTest, HumanoidChoosesFallOverWorkOverLegs) {
    struct Case {
        Situation at;
        HumanoidAnimationAction expected;
    };
    const std::vector<Case> cases = {
        {{.name = "standing"}, HumanoidAnimationAction::Idle},
        {{.name = "walking", .input = AHEAD}, HumanoidAnimationAction::Forward},
        {{.name = "running", .input = AHEAD, .running = true}, HumanoidAnimationAction::Run},
        {{.name = "running out of breath", .input = AHEAD, .running = true, .stamina = 0},
         HumanoidAnimationAction::Forward},
        {{.name = "run toggle on, standing", .running = true}, HumanoidAnimationAction::Idle},
        {{.name = "at a machine, pushing the stick", .state = State::Machine, .input = AHEAD},
         HumanoidAnimationAction::Interact},
        {{.name = "fallen at a machine", .fallen = true, .state = State::Machine}, HumanoidAnimationAction::Fall},
        {{.name = "downed while walking", .downed = true, .input = AHEAD}, HumanoidAnimationAction::Fall},
    };
    // One driver serves the whole table, so a choice must not depend on the case before it.
    auto* driver = character->AddComponent<Traits::AnimateHumanoidBehavior>();
    driver->StateBehavior = state;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.name);
        Apply(c.at, driver->Locomotion);
        driver->RunnerUpdate(0.02f);
        EXPECT_EQ(state->GetHumanoidAnimationAction(), c.expected);
    }
}

TEST_F(AnimationDriversTest, BirdFlapsForATenthOfASecondPerTapAndGlidesOffTheGround) {
    auto* driver = character->AddComponent<Traits::AnimateBirdBehavior>();
    driver->StateBehavior = state;
    Apply({.name = "standing"}, driver->Locomotion);
    driver->RunnerUpdate(0.02f);
    EXPECT_EQ(state->GetHumanoidAnimationAction(), HumanoidAnimationAction::Idle);

    // Two quick taps: 0.2 s of flapping, counted down by the ticks.
    Core::EventEmitter::EmitJump();
    Core::EventEmitter::EmitJump();
    // Taps add up, 0.1 s each, instead of restarting the time.
    EXPECT_FLOAT_EQ(driver->jumpTime(), 0.2f);
    // Six ticks use 0.18 s and leave 0.02 s, so the seventh still flaps although it takes the time
    // below zero. The eighth, after the loop, is the first to find nothing left.
    for (int tick = 0; tick < 7; ++tick) {
        driver->RunnerUpdate(0.03f);
        EXPECT_EQ(state->GetHumanoidAnimationAction(), HumanoidAnimationAction::Jump) << "tick " << tick;
    }
    driver->RunnerUpdate(0.03f);
    EXPECT_EQ(state->GetHumanoidAnimationAction(), HumanoidAnimationAction::Idle);
    // A tap after the flapping ran out starts from nothing, not from what was left below zero.
    Core::EventEmitter::EmitJump();
    // Adding to the negative remainder would give less than 0.1.
    EXPECT_FLOAT_EQ(driver->jumpTime(), 0.1f);

    // Off the ground and not flapping: gliding, unless fallen.
    GameObject* body = GameObject::Create("Body");
    // Until here the driver had no controller and still chose Idle, so a missing controller counts
    // as standing on the ground.
    driver->Controller = body->AddComponent<Engine::CharacterController>();
    // Six ticks, 0.12 s, outlast the 0.1 s flap left by the last tap, which would otherwise show
    // as Jump instead of Glide.
    for (int tick = 0; tick < 6; ++tick) driver->RunnerUpdate(0.02f);
    ASSERT_FALSE(driver->Controller->isGrounded());
    EXPECT_EQ(state->GetHumanoidAnimationAction(), HumanoidAnimationAction::Glide);
    Apply({.name = "fallen in the air", .fallen = true}, driver->Locomotion);
    driver->RunnerUpdate(0.02f);
    EXPECT_EQ(state->GetHumanoidAnimationAction(), HumanoidAnimationAction::Fall);
    // This also clears the fall. The flapping has run out by now, so the Jump comes from working
    // at the machine off the ground.
    Apply({.name = "working in the air", .state = State::Machine}, driver->Locomotion);
    driver->RunnerUpdate(0.02f);
    EXPECT_EQ(state->GetHumanoidAnimationAction(), HumanoidAnimationAction::Jump);
}

TEST_F(AnimationDriversTest, TheAnimatorPlaysTheSharedActionAtTheSpeedModifier) {
    struct Case {
        HumanoidAnimationAction action;
        // The animator parameters that must be true for the action; every other one in the full
        // list must be false.
        std::vector<std::string> on;
    };
    const std::vector<Case> cases = {
        {HumanoidAnimationAction::Idle, {}},         {HumanoidAnimationAction::Forward, {"Forward"}},
        {HumanoidAnimationAction::Run, {"Run"}},     {HumanoidAnimationAction::Interact, {"Interact"}},
        {HumanoidAnimationAction::Fall, {"Fall"}},   {HumanoidAnimationAction::Jump, {"Fly"}},
        {HumanoidAnimationAction::Glide, {"Glide"}},
    };
    // Checking the full list in each case also proves that the flag of the previous action was
    // switched off again.
    const std::vector<std::string> all = {"Forward", "Run", "Interact", "Fall", "Fly", "Glide"};
    auto* animator = character->AddComponent<Engine::Animator>();
    auto* bird = character->AddComponent<Traits::AnimateBirdBehavior>();
    bird->StateBehavior = state;
    bird->Animator = animator;
    bird->Locomotion.SpeedModifier = [] { return 0.5f; };
    // A second driver follows the same state access, so each written action reaches a bird and a
    // humanoid at once.
    GameObject* other = GameObject::Create("Other");
    auto* humanAnimator = other->AddComponent<Engine::Animator>();
    auto* human = other->AddComponent<Traits::AnimateHumanoidBehavior>();
    human->StateBehavior = state;
    human->Animator = humanAnimator;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Engine::ToString(c.action)));
        // Another peer's write: the fixed step plays it whoever chose it.
        state->SetHumanoidAnimationAction(c.action);
        // The runner is never ticked here, so no driver chooses an action over the one just
        // written; the engine's own steps do the playing.
        Step(3);
        EXPECT_FLOAT_EQ(animator->speed(), 0.5f);
        for (const std::string& parameter : all) {
            const bool expected = std::find(c.on.begin(), c.on.end(), parameter) != c.on.end();
            EXPECT_EQ(animator->GetBool(parameter), expected) << parameter;
        }
        // Holds for the Jump case too: the humanoid driver must not even create the parameter.
        EXPECT_FALSE(humanAnimator->HasParameter("Fly")) << "only the bird has wings";
    }
}

class BallDriverTest : public AnimationDriversTest {
protected:
    void SetUp() override {
        AnimationDriversTest::SetUp();
        // The rolling action lives in its own state access, while the downed flag still comes from
        // the shared one.
        ball = character->AddComponent<Traits::SpBallStateBehavior>();
        driver = character->AddComponent<Traits::AnimateBallBehavior>();
        driver->StateBehavior = state;
        driver->BallStateBehavior = ball;
        mesh = GameObject::Create("Ball", &character->transform());
        driver->MeshObject = mesh;
        // Each pose gets a height of its own, so a test can tell from the position alone which
        // pose was applied.
        driver->RestPosition = {0, 0.5f, 0};
        driver->NormalPosition = {0, 0.45f, 0};
        driver->JumpPosition = {0, 1.5f, 0};
        driver->DownedPosition = {0, 0.2f, 0};
        driver->DownedScale = {1.2f, 0.4f, 1.2f};
        // A straight line from 0 to 1 makes the hop's height proportional to the time passed,
        // which lets the expected values be worked out by hand.
        driver->JumpCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    }

    Engine::Transform& body() { return mesh->transform(); }

    Traits::SpBallStateBehavior* ball = nullptr;
    Traits::AnimateBallBehavior* driver = nullptr;
    GameObject* mesh = nullptr;
};

// The order differs from the humanoid's: a downed ball at a machine still hops, while a fallen
// humanoid at one shows its fall.
TEST_F(BallDriverTest, ChoosesMachineOverDownedOverRolling) {
    struct Case {
        Situation at;
        BallAnimationAction expected;
    };
    const std::vector<Case> cases = {
        {{.name = "resting"}, BallAnimationAction::Idle},
        {{.name = "rolling", .input = AHEAD}, BallAnimationAction::Roll},
        {{.name = "rolling fast", .input = AHEAD, .running = true}, BallAnimationAction::RollFast},
        {{.name = "out of breath", .input = AHEAD, .running = true, .stamina = 0}, BallAnimationAction::Roll},
        {{.name = "downed", .downed = true, .input = AHEAD}, BallAnimationAction::Downed},
        {{.name = "downed at a machine", .downed = true, .state = State::Machine}, BallAnimationAction::Jump},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.name);
        Apply(c.at, driver->Locomotion);
        driver->RunnerUpdate(0.02f);
        EXPECT_EQ(ball->GetBallAnimationAction(), c.expected);
    }
}

TEST_F(BallDriverTest, RollsByDegreesPerStepAndSettlesUprightAtRest) {
    driver->Locomotion.SpeedModifier = [] { return 2.0f; };
    driver->Pose(BallAnimationAction::Roll, 0.02f);
    EXPECT_NEAR(Quaternion::Angle(body().localRotation(), Quaternion::Identity()), 10.0f, 1e-3f);
    driver->Pose(BallAnimationAction::RollFast, 0.02f);
    // Turns add up: the first call rolled 10 degrees and this one adds 20, twice as much for the
    // same step.
    EXPECT_NEAR(Quaternion::Angle(body().localRotation(), Quaternion::Identity()), 30.0f, 1e-3f);
    EXPECT_EQ(body().localPosition(), driver->RestPosition);

    // At rest it eases back, a share of the way each step, and stops touching the body once upright.
    float angle = Quaternion::Angle(body().localRotation(), Quaternion::Identity());
    // The limit of 400 only keeps a stalled easing from looping forever. The strict comparison
    // inside fails on any step that stands still or swings back.
    for (int step = 0; step < 400 && angle > 0.0f; ++step) {
        driver->Pose(BallAnimationAction::Idle, 0.02f);
        const float now = Quaternion::Angle(body().localRotation(), Quaternion::Identity());
        EXPECT_LT(now, angle);
        EXPECT_EQ(body().localPosition(), driver->RestPosition);
        angle = now;
    }
    // Sets the rotation exactly upright, so the next Idle must leave the rest height of 0.5 for
    // the normal one of 0.45.
    body().SetLocalRotation(Quaternion::Identity());
    driver->Pose(BallAnimationAction::Idle, 0.02f);
    EXPECT_EQ(body().localPosition(), driver->NormalPosition);
}

TEST_F(BallDriverTest, HopsInCyclesOfMachineTimeAndSquashesWhenDowned) {
    // A quarter of a second against steps of a sixteenth makes four steps per hop. Both are exact
    // in binary, which allows the plain equality on the heights below.
    driver->MachineTime = 0.25f;
    // The first step arms the hop; the next ones rise along the curve, and the last lands.
    std::vector<float> heights;
    // Ten steps cover two full cycles of five, so the second half shows that a landed hop arms
    // itself again.
    for (int step = 0; step < 10; ++step) {
        driver->Pose(BallAnimationAction::Jump, 0.0625f);
        heights.push_back(body().localPosition().y);
    }
    // The arming step sits at the normal height, 0.45. The rise then runs from rest, 0.5, towards
    // 1.5: a quarter of the way is 0.75, half is 1.0, three quarters 1.25. The fourth step lands
    // at 0.5, so the top itself is never shown.
    EXPECT_EQ(heights, (std::vector<float>{0.45f, 0.75f, 1.0f, 1.25f, 0.5f, 0.45f, 0.75f, 1.0f, 1.25f, 0.5f}));

    // Tilted first, so that an upright body afterwards proves the downed pose resets the rotation.
    body().SetLocalRotation(Quaternion::Euler(30, 0, 0));
    driver->Pose(BallAnimationAction::Downed, 0.02f);
    EXPECT_EQ(body().localPosition(), driver->DownedPosition);
    EXPECT_EQ(body().localScale(), driver->DownedScale);
    EXPECT_EQ(body().localRotation(), Quaternion::Identity());
}

TEST_F(AnimationDriversTest, ShowingASkinPointsTheDriverAtItsAnimatorOrBody) {
    auto* humanoid = character->AddComponent<Traits::AnimateHumanoidBehavior>();
    auto* bird = character->AddComponent<Traits::AnimateBirdBehavior>();
    auto* ball = character->AddComponent<Traits::AnimateBallBehavior>();
    // Created inactive, so the togglers can be given their references before anything switches
    // them on.
    GameObject* skin = GameObject::Create("Skin1", &character->transform(), false);
    auto* animator = skin->AddComponent<Engine::Animator>();
    auto* toggler = skin->AddComponent<Traits::AnimatorToggler>();
    toggler->Behavior = humanoid;
    toggler->Animator = animator;
    auto* pigi = skin->AddComponent<Traits::PigiToggler>();
    pigi->AnimateBirdBehavior = bird;
    pigi->Animator = animator;
    auto* mesh = skin->AddComponent<Traits::BallMeshToggler>();
    mesh->Behavior = ball;
    mesh->MeshObject = skin;
    // Adding and wiring the togglers must change nothing while the skin is hidden.
    EXPECT_EQ(humanoid->Animator.Get(), nullptr);

    // Activation alone makes all three togglers hand over their part; no step is run in between.
    skin->SetActive(true);
    EXPECT_EQ(humanoid->Animator.Get(), animator);
    EXPECT_EQ(bird->Animator.Get(), animator);
    EXPECT_EQ(ball->MeshObject.Get(), skin);
}

}  // namespace
