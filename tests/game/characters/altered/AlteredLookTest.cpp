// What an altered character shows and sounds like, and its sudden moves: the body action, the
// animator's pace, the lean, the footsteps, the ball's roll and wind-up and leap, and the flight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/characters/AlteredTraits/AlteredSound.h"
#include "game/characters/AlteredTraits/BallSoundBehavior.h"
#include "game/characters/AlteredTraits/BallSpeedBehavior.h"
#include "game/characters/AlteredTraits/FlyBehavior.h"
#include "game/characters/AlteredTraits/TiltBehavior.h"
#include "tests/game/characters/altered/AlteredTestSupport.h"
#include "tests/support/BusRecorder.h"

using Action = Types::HumanoidAnimationAction;
using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector3;

namespace {

// A silent clip of `seconds`.
Engine::AudioClipPtr Clip(float seconds) {
    // One channel at 8000 samples a second, so Clip(0.3f) holds 2400 zero samples. The tests need
    // only its length and its identity, so no sound asset is loaded.
    return Engine::AudioClip::Create("Step", 1, 8000, std::vector<int16_t>(static_cast<size_t>(seconds * 8000), 0));
}

class AlteredLookTest : public Testing::AlteredFixture {};

TEST_F(AlteredLookTest, TheBodyActionAndTheAnimatorsPace) {
    Testing::Altered a = MakeAltered({0, 0, 0}, {}, false);
    auto* animator = GameObject::Create("Body", &a.object->transform())->AddComponent<Engine::Animator>();
    a.animate->Animator = animator;
    // Only the animation is ticked. The fall, the attack and the dash are not, so their fields
    // stay as each row writes them.
    a.runner->Behaviors = {a.animate};
    struct Case {
        const char* what;
        bool custom;
        bool fallen;
        bool attacking;
        Action action;
    };
    // The rows build up an order of precedence: a custom action beats a fall, a fall beats the
    // attack pause, and Forward is what remains. Each row also changes the action from the row
    // before, which the drift check after the loop depends on.
    const Case cases[] = {
        {"standing or walking", false, false, false, Action::Forward},
        {"in the attack pause", false, false, true, Action::Bite},
        {"fallen during the pause", false, true, true, Action::Fall},
        {"flying whatever else", true, true, true, Action::Fly},
    };
    for (const Case& c : cases) {
        if (c.custom) {
            a.animate->SetCustomAction(Action::Fly);
        } else {
            a.animate->ResetCustomAction();
        }
        a.fall->HasFallen = c.fallen;
        a.attack->IsAttackingInner = c.attacking;
        // Moves the body off its place before the tick that changes the action. The check after
        // the loop reads what the last change, from Fall to Fly, made of it.
        animator->transform().SetLocalPosition({0, 0.3f, 0.2f});
        Frames();
        EXPECT_EQ(a.state->GetAnimationAction(), c.action) << c.what;
        // Only the parameter named like the action may be on, so a flag left over from the row
        // before fails here too.
        for (const char* parameter : {"Forward", "Bite", "Fall", "Fly"}) {
            EXPECT_EQ(animator->GetBool(parameter), std::string(Engine::ToString(c.action)) == parameter) << c.what;
        }
    }
    EXPECT_EQ(Testing::BusRecorder::ArgText(animator->transform().localPosition()),
              Testing::BusRecorder::ArgText(Vector3::Zero()))
        << "a change of action drops the body's drift";

    struct Pace {
        float dashLeft;
        bool water;
        int sessions;
        float speed;
    };
    // The speed modifier for these rows is 1, 8, 0.25 and 0.5. The animator follows it only within
    // its bounds, so the dash's 8 is held down to 2 and the first run's 0.25 in water is held up
    // to 0.5.
    for (Pace p : {Pace{0, false, 3, 1}, Pace{0.1f, false, 3, 2}, Pace{0, true, 1, 0.5f}, Pace{0, true, 3, 0.5f}}) {
        a.dash->AccelerationTime = p.dashLeft;
        a.speed->InWater = p.water;
        game->SetSpSessionsCount(p.sessions);
        Frames();
        EXPECT_FLOAT_EQ(animator->speed(), p.speed) << "the animator's pace stays within 0.5..2";
    }
}

TEST_F(AlteredLookTest, TheLeanTakesTheTurnTheShortWayRound) {
    GameObject* go = GameObject::Create("Leaner");
    // Placed facing anywhere, it starts upright: the first step is no turn.
    go->transform().SetLocalEulerAngles({0, 200, 0});
    GameObject* target = GameObject::Create("Lean", &go->transform());
    auto* tilt = go->AddComponent<AlteredTraits::TiltBehavior>();
    tilt->TiltTarget = target;
    // AngleM turns degrees of turn into degrees of lean, and AngleT is the share of the way to
    // that lean covered in a step. At 1 the lean is reached at once, so each row can be read after
    // a single frame.
    tilt->AngleM = 0.5f;
    tilt->AngleT = 1;
    Frames();
    EXPECT_NEAR(tilt->DiffY(), 0.0f, 1e-3f);
    struct Case {
        float from;
        float to;
        float diff;
    };
    // The difference is the old yaw less the new one, brought within half a turn. From 350 to 10
    // the plain result is 340, which becomes -20; from 10 to 350 it is -340, which becomes 20.
    for (Case c : {Case{10, 20, -10}, Case{20, 10, 10}, Case{350, 10, -20}, Case{10, 350, 20}, Case{179, 181, -2}}) {
        // The frame after this makes c.from the remembered yaw. Without it the difference would be
        // taken from the last row's end.
        go->transform().SetLocalEulerAngles({0, c.from, 0});
        Frames();
        go->transform().SetLocalEulerAngles({0, c.to, 0});
        Frames();
        EXPECT_NEAR(tilt->DiffY(), c.diff, 1e-3f) << c.from << " to " << c.to;
        // Euler angles may read a lean of -5 as 355; DeltaAngle from zero gives the signed value
        // back.
        const float lean = Engine::Mathf::DeltaAngle(0, target->transform().localEulerAngles().z);
        EXPECT_NEAR(lean, c.diff * 0.5f, 1e-2f) << c.from << " to " << c.to;
    }
    // A steady turn leans steadily; once straight the lean dies away at AngleT a step.
    tilt->AngleT = 0.5f;
    float yaw = 0;
    for (int i = 0; i < 30; ++i) {
        // Four degrees a step ask for a lean of 4 * 0.5 = 2 to the negative side. Half the gap
        // closes each step, so after 30 steps the jump from the last row's yaw has long faded.
        yaw += 4;
        go->transform().SetLocalEulerAngles({0, yaw, 0});
        Frames();
    }
    EXPECT_NEAR(Engine::Mathf::DeltaAngle(0, target->transform().localEulerAngles().z), -2.0f, 1e-2f);
    // No turn this time, so the lean asked for is zero and half of the -2 goes in one step.
    Frames();
    EXPECT_NEAR(Engine::Mathf::DeltaAngle(0, target->transform().localEulerAngles().z), -1.0f, 1e-2f);
}

TEST_F(AlteredLookTest, FootstepsStopAtOnceForAPauseOrAHideAndResumeWithAFreshClip) {
    Testing::Altered a = MakeAltered({0, 0, 0}, {}, false);
    a.runner->Behaviors.clear();
    auto* steps = a.object->AddComponent<AlteredTraits::AlteredSound>();
    steps->Source = a.object->AddComponent<Engine::AudioSource>();
    // Two separate clips of the same length, so comparing pointers tells which list a step was
    // drawn from.
    const Engine::AudioClipPtr walk = Clip(0.3f), splash = Clip(0.3f);
    steps->Steps = {walk};
    steps->WaterSteps = {splash};
    steps->AttackBehavior = a.attack;
    steps->SpeedBehavior = a.speed;
    steps->FallBehavior = a.fall;
    steps->MoveBehavior = a.move;
    Frames();
    EXPECT_EQ(steps->CurrentState(), AlteredTraits::AlteredSound::State::Walk);
    EXPECT_TRUE(steps->Source->isPlaying());
    EXPECT_EQ(steps->Source->clip(), walk);
    const float pitch = steps->Source->pitch();
    EXPECT_GE(pitch, 0.9f);
    EXPECT_LT(pitch, 1.0f);
    // The clip lasts 0.3 s and has only just begun, so silence after one frame means it was cut
    // off and did not simply run out.
    a.attack->IsAttackingInner = true;
    Frames();
    EXPECT_FALSE(steps->Source->isPlaying()) << "silent at once in the attack pause";
    a.attack->IsAttackingInner = false;
    // Changed in the same frame as the pause ends. The splash shows that a new clip is drawn on
    // resuming and that the cut-off walk clip is not taken up again.
    a.speed->InWater = true;
    Frames();
    EXPECT_TRUE(steps->Source->isPlaying());
    EXPECT_EQ(steps->Source->clip(), splash);
    // The list is emptied first and a fall then forces a stop, because only a fresh start has to
    // draw from the empty list.
    steps->WaterSteps.clear();
    a.fall->HasFallen = true;
    Frames();
    a.fall->HasFallen = false;
    Frames(2);
    EXPECT_FALSE(steps->Source->isPlaying()) << "an empty list plays nothing";
}

TEST_F(AlteredLookTest, TheBallRollsQuietInWaterAndWindsUpThenLeaps) {
    Testing::Altered a = MakeAltered({0, 0, 0}, {}, false);
    a.runner->Behaviors.clear();
    auto* ball = a.object->AddComponent<AlteredTraits::BallSpeedBehavior>();
    ball->DashBehavior = a.dash;
    ball->SearchBehavior = a.search;
    ball->AttackBehavior = a.attack;
    auto* sound = a.object->AddComponent<AlteredTraits::BallSoundBehavior>();
    sound->Source = a.object->AddComponent<Engine::AudioSource>();
    sound->Source->SetClip(Clip(5));
    sound->SpeedBehavior = ball;
    Frames();
    ASSERT_TRUE(sound->Source->isPlaying());
    ball->InWater = true;
    Frames();
    EXPECT_FALSE(sound->Source->isPlaying()) << "silent in water";
    ball->InWater = false;
    Frames();
    EXPECT_TRUE(sound->Source->isPlaying());
    EXPECT_GE(sound->Source->pitch(), 0.9f);
    EXPECT_LE(sound->Source->pitch(), 1.3f);

    using S = AlteredTraits::BallSpeedBehavior::State;
    a.search->SeePlayer = true;
    Frames();
    EXPECT_EQ(ball->CurrentState(), S::Windup);
    EXPECT_NEAR(ball->GetSpeedModifier(), 0.1f, 1e-5f);
    // Sight is needed only to begin the wind-up. Taking it away shows that the three seconds run
    // on without it, and keeps a second wind-up from following the leap.
    a.search->SeePlayer = false;
    Seconds(2.9);
    EXPECT_EQ(ball->CurrentState(), S::Windup);
    Seconds(0.2);
    EXPECT_EQ(ball->CurrentState(), S::Leap);
    EXPECT_NEAR(ball->GetSpeedModifier(), 3.0f, 1e-5f);
    // The leap's modifier is 3, so the pitch sits at its upper bound.
    EXPECT_NEAR(sound->Source->pitch(), 1.3f, 1e-5f) << "the rolling pitch is held within 0.9..1.3";
    Seconds(2.1);
    EXPECT_EQ(ball->CurrentState(), S::Move);
    EXPECT_NEAR(ball->GetSpeedModifier(), 1.0f, 1e-5f);

    // An attack during the wind-up: back to Move, but slow until the wind-up's timer ends.
    a.search->SeePlayer = true;
    Frames();
    ASSERT_EQ(ball->CurrentState(), S::Windup);
    a.search->SeePlayer = false;
    a.attack->IsAttackingInner = true;
    Frames();
    EXPECT_EQ(ball->CurrentState(), S::Move);
    EXPECT_NEAR(ball->GetSpeedModifier(), 0.1f, 1e-5f);
    // The attack lasts a single frame, so the slowness that goes on after it can only come from
    // the wind-up's own timer. When that ends the state is still Move: the leap is given up and
    // not merely put off.
    a.attack->IsAttackingInner = false;
    Seconds(3);
    EXPECT_EQ(ball->CurrentState(), S::Move);
    EXPECT_NEAR(ball->GetSpeedModifier(), 1.0f, 1e-5f);
}

TEST_F(AlteredLookTest, AFlightSwoopsOnceAtAPlayerSeenWithinThreeAndEndsWhereItBegan) {
    BuildGround();
    AlteredTraits::FlyBehavior* fly = nullptr;
    AlteredTraits::AlteredSound* steps = nullptr;
    Testing::Altered a = MakeAltered({0, 0, 0}, [&](Testing::Altered& x) {
        fly = x.object->AddComponent<AlteredTraits::FlyBehavior>();
        fly->SearchBehavior = x.search;
        fly->Agent = x.agent;
        fly->FallBehavior = x.fall;
        fly->AttackBehavior = x.attack;
        fly->AnimateHumanoidBehavior = x.animate;
        steps = x.object->AddComponent<AlteredTraits::AlteredSound>();
        fly->SoundBehavior = steps;
        // Out and back over one flight: 0 at the start, 1 halfway at the target, 0 again at the
        // end.
        fly->Curve = Engine::AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}});
        // The search is not listed, so the sight, target and distance written below stay put until
        // the test changes them.
        x.runner->Behaviors = {x.move, x.attack, x.fall, fly, x.animate};
    });
    Frames();
    const Vector3 start = a.object->transform().position();
    a.search->SeePlayer = true;
    a.search->PrevTargetPos = start + Vector3(0, 0, 3);
    // Distance and the target's place are written separately. The target is three units off
    // throughout, and it is this field that keeps the flight from starting.
    a.search->Distance = 3.2f;
    Frames();
    EXPECT_FALSE(fly->IsFlying()) << "beyond three units";
    a.fall->HasFallen = true;
    a.search->Distance = 2.5f;
    Frames();
    EXPECT_FALSE(fly->IsFlying()) << "not while fallen";
    a.fall->HasFallen = false;

    // Made only now, so that no touch before the flight can give a bite and spoil the count of
    // one.
    GameObject* player = MakePlayer(start + Vector3(0, 0, 3));
    Testing::BusRecorder bus(EventEmitter::OnAttack);
    Frames();
    ASSERT_TRUE(fly->IsFlying());
    EXPECT_FALSE(a.agent->enabled());
    EXPECT_TRUE(a.fall->Disabled) << "peels do nothing in the air";
    EXPECT_FALSE(steps->enabled());
    // A quarter above the player, and a quarter on along the line toward the last flight's target (the
    // origin before the first flight, so here a quarter down).
    const Vector3 overshoot = (Vector3::Zero() - start).Normalized() * 0.25f;
    EXPECT_EQ(Testing::BusRecorder::ArgText(fly->TargetPos()),
              Testing::BusRecorder::ArgText(start + Vector3(0, 0.25f, 3) + overshoot));
    // Losing the player in mid-air does not call the flight off, and with nobody in range no
    // second flight follows the first.
    a.search->Distance = AlteredTraits::SearchBehavior::NOBODY;
    // Halfway through a flight of about a second, where the curve peaks.
    Seconds(0.5);
    EXPECT_GT(a.object->transform().position().z, start.z + 2.5f) << "out over the player";
    EXPECT_EQ(a.state->GetAnimationAction(), Action::Fly);
    EXPECT_EQ(bus.Entries().size(), 1u) << "one hit as it arrived";
    // The player steps out and back in: still one hit this flight.
    player->transform().SetPosition({8, 0, 8});
    Frames(2);
    player->transform().SetPosition(a.object->transform().position());
    Frames(2);
    EXPECT_EQ(bus.Entries().size(), 1u);
    Seconds(0.6);
    EXPECT_FALSE(fly->IsFlying());
    EXPECT_LT(Vector3::Distance(a.object->transform().position(), start), 0.05f) << "back where it began";
    EXPECT_TRUE(a.agent->enabled());
    EXPECT_FALSE(a.fall->Disabled);
    EXPECT_TRUE(steps->enabled());
    Frames();
    EXPECT_EQ(a.state->GetAnimationAction(), Action::Forward);
}

}  // namespace
