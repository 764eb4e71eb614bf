// Animator parameters, states advancing over their lengths, Play, and transitions with triggers.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

// Seconds per frame handed to Step, so 60 frames make one second.
constexpr double FRAME = 1.0 / 60.0;

class AnimatorTest : public Testing::EngineFixture {
protected:
    // The engine has to be up before objects are created. All three states go on layer 0, and Idle
    // is current at the start because it is added first.
    void SetUp() override {
        EngineFixture::SetUp();
        animator = GameObject::Create("Body")->AddComponent<Animator>();
        animator->AddState("Idle", 2.0f, true);
        animator->AddState("Walk", 1.0f, true);
        animator->AddState("Bite", 0.5f, false);
    }
    std::string Current(int layer = 0) const { return animator->GetCurrentAnimatorStateInfo(layer).name; }
    // Counts in lengths of the current state and is not wrapped: 1.5 means halfway through the
    // second pass.
    float Time0() const { return animator->GetCurrentAnimatorStateInfo().normalizedTime; }

    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TheFirstStateStartsAndAdvancesOverItsLengthTimesSpeed) {
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(Time0(), 0.0f);
    struct Case {
        float speed;
        int frames;
        float expected;
    };
    // The expected time is frames / 60 * speed / 2, since Idle lasts 2 s: 60 frames at speed 1
    // give 0.5, and so do 30 frames at speed 2. Speed 0 holds the state at its start.
    for (const Case& c : {Case{1, 60, 0.5f}, Case{2, 30, 0.5f}, Case{0.5f, 60, 0.25f}, Case{0, 60, 0.0f}}) {
        // Playing the state that is already current restarts it at 0, so that each row measures
        // from the beginning.
        animator->Play("Idle");
        animator->SetSpeed(c.speed);
        Step(c.frames, FRAME);
        EXPECT_NEAR(Time0(), c.expected, 1e-4f) << "speed " << c.speed;
    }
}

TEST_F(AnimatorTest, PhaseWrapsLoopsAndHoldsOneShotsAtTheirEnd) {
    animator->Play("Walk", 0, 0.0f);
    Step(90, FRAME);  // 1.5 lengths
    AnimatorStateInfo walk = animator->GetCurrentAnimatorStateInfo();
    EXPECT_NEAR(walk.normalizedTime, 1.5f, 1e-4f);
    // A looping state's phase is the fraction of the current pass, 1.5 giving 0.5.
    EXPECT_NEAR(walk.Phase(), 0.5f, 1e-4f);
    animator->Play("Bite");
    // 45 frames are 0.75 s of a half-second state. The normalised time runs on past the end to
    // 1.5, while the phase stops at 1 because the state does not loop.
    Step(45, FRAME);  // 1.5 lengths of a one-shot
    AnimatorStateInfo bite = animator->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(bite.IsName("Bite"));
    EXPECT_FALSE(bite.loop);
    EXPECT_NEAR(bite.normalizedTime, 1.5f, 1e-4f);
    EXPECT_EQ(bite.Phase(), 1.0f);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtANormalisedTimeOnItsLayer) {
    // The returned index addresses the new layer in the calls below.
    int upper = animator->AddLayer();
    ASSERT_TRUE(animator->AddState("LookOut", 4.0f, false, upper));
    ASSERT_TRUE(animator->Play("Walk", 0, 0.25f));
    EXPECT_EQ(Current(), "Walk");
    EXPECT_EQ(Time0(), 0.25f);
    // A quarter second of the one-second Walk, added to the 0.25 it was started at.
    Step(15, FRAME);
    EXPECT_NEAR(Time0(), 0.5f, 1e-4f);

    ASSERT_TRUE(animator->Play("LookOut", upper, 0.5f));
    EXPECT_EQ(Current(upper), "LookOut");
    EXPECT_EQ(Current(0), "Walk");  // layers are independent
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(upper).normalizedTime, 0.5f);

    // Each refused Play returns false, logs one line and leaves the current state as it was.
    Testing::LogRecorder log;
    EXPECT_FALSE(animator->Play("Run"));
    EXPECT_FALSE(animator->Play("Walk", 5));
    EXPECT_FALSE(animator->Play("LookOut", 0));  // on another layer only
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(Current(), "Walk");
}

TEST_F(AnimatorTest, ParametersKeepTheirTypeAndUnknownOnesReadAsDefaults) {
    animator->SetBool("Forward", true);
    animator->SetFloat("Blend", 0.75f);
    animator->SetInteger("Mode", 3);
    animator->SetTrigger("Jump");
    EXPECT_TRUE(animator->GetBool("Forward"));
    EXPECT_EQ(animator->GetFloat("Blend"), 0.75f);
    EXPECT_EQ(animator->GetInteger("Mode"), 3);
    EXPECT_TRUE(animator->GetTrigger("Jump"));
    animator->ResetTrigger("Jump");
    EXPECT_FALSE(animator->GetTrigger("Jump"));

    Testing::LogRecorder log;
    // The expected errors are announced before the calls that log them.
    ExpectLogError("parameter 'Forward' is of type bool, not float; the value is ignored");
    ExpectLogError("parameter 'Mode' is of type int, not bool; the value is ignored");
    // The first set fixes a parameter's type. A set of another type is dropped, not converted, so
    // both values read back unchanged.
    animator->SetFloat("Forward", 1.0f);  // a bool stays a bool
    animator->SetBool("Mode", true);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(animator->GetBool("Forward"));
    EXPECT_EQ(animator->GetInteger("Mode"), 3);
    // Reading a name that was never set gives false or 0 and does not create the parameter, as
    // HasParameter shows.
    EXPECT_FALSE(animator->GetBool("Missing"));
    EXPECT_EQ(animator->GetFloat("Missing"), 0.0f);
    EXPECT_FALSE(animator->HasParameter("Missing"));
}

TEST_F(AnimatorTest, TransitionsFollowTheirConditions) {
    using Mode = AnimatorConditionMode;
    // Conditions are judged when a frame runs, not when a parameter is set, so every change below
    // is followed by a Step.
    animator->AddTransition("Idle", "Walk", {{Mode::If, "Forward"}});
    animator->AddTransition("Walk", "Idle", {{Mode::IfNot, "Forward"}});
    // The conditions of one transition are joined by and: Hunger above 0.5 together with Mode
    // equal to 2.
    animator->AddTransition("Walk", "Bite", {{Mode::Greater, "Hunger", 0.5f}, {Mode::Equals, "Mode", 2}});

    Step(1, FRAME);
    EXPECT_EQ(Current(), "Idle");
    animator->SetBool("Forward", true);
    Step(1, FRAME);
    EXPECT_EQ(Current(), "Walk");
    // The frame that takes the transition does not also advance the new state.
    EXPECT_EQ(Time0(), 0.0f);  // a new state starts at its beginning

    // Hunger now passes, but Mode has not been set to 2 yet, so Walk must stay.
    animator->SetFloat("Hunger", 0.9f);
    Step(1, FRAME);
    EXPECT_EQ(Current(), "Walk");  // every condition must hold
    animator->SetInteger("Mode", 2);
    Step(1, FRAME);
    EXPECT_EQ(Current(), "Bite");

    // Back in Walk, with Hunger at 0 to shut the way to Bite, so that only the IfNot condition can
    // fire.
    animator->Play("Walk");
    animator->SetFloat("Hunger", 0);
    animator->SetBool("Forward", false);
    Step(1, FRAME);
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatTestsIt) {
    // An empty source name makes the transition open from any state of the layer.
    animator->AddTransition("", "Bite", {{AnimatorConditionMode::If, "Attack"}});
    // With no conditions, the last argument alone decides: the transition waits until the
    // normalised time reaches 1, one full length of Bite.
    animator->AddTransition("Bite", "Idle", {}, 0, 1.0f);  // back once the bite has played

    // Both triggers are raised, but only Attack is tested by a transition, so only Attack may be
    // lowered.
    animator->SetTrigger("Attack");
    animator->SetTrigger("Unused");
    Step(1, FRAME);
    EXPECT_EQ(Current(), "Bite");
    EXPECT_FALSE(animator->GetTrigger("Attack"));
    EXPECT_TRUE(animator->GetTrigger("Unused"));  // nothing tests it: it stays raised

    // The any-state transition does not restart the state it leads to.
    Step(10, FRAME);
    EXPECT_EQ(Current(), "Bite");
    EXPECT_GT(Time0(), 0.0f);
    // Bite was entered at 0 in the first frame, so 10 + 21 frames make 31, one more than the 30
    // that fill half a second. The spare frame keeps rounding from deciding the result.
    Step(21, FRAME);  // past the bite's half second
    EXPECT_EQ(Current(), "Idle");

    // A trigger reset before the frame runs takes no transition.
    animator->SetTrigger("Attack");
    animator->ResetTrigger("Attack");
    Step(1, FRAME);
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTest, AtMostOneTransitionALayerAFrame) {
    using Mode = AnimatorConditionMode;
    animator->AddTransition("Idle", "Walk", {{Mode::If, "Go"}});
    animator->AddTransition("Walk", "Bite", {{Mode::If, "Go"}});
    // A bool, unlike a trigger, stays set after a transition, so both transitions are open at
    // once. Going from Idle through Walk to Bite must still take two frames.
    animator->SetBool("Go", true);
    Step(1, FRAME);
    EXPECT_EQ(Current(), "Walk");
    Step(1, FRAME);
    EXPECT_EQ(Current(), "Bite");
}

TEST_F(AnimatorTest, ADisabledAnimatorOrFrozenTimeHoldsTheState) {
    animator->AddTransition("Idle", "Walk", {{AnimatorConditionMode::If, "Forward"}});
    // Half a second of the two-second Idle puts the held time at about 0.25, not 0. A switch to
    // Walk, which starts at 0, would therefore show in the time as well.
    Step(30, FRAME);
    const float held = Time0();
    animator->SetEnabled(false);
    // The parameter is accepted while the animator is off, but takes effect only once it runs
    // again with time moving.
    animator->SetBool("Forward", true);
    Step(30, FRAME);
    EXPECT_EQ(Time0(), held);
    EXPECT_EQ(Current(), "Idle");
    animator->SetEnabled(true);
    // Enabled again but with no time passing: the transition to Walk is open and still must not be
    // taken.
    Time::SetTimeScale(0);
    Step(30, FRAME);
    EXPECT_EQ(Time0(), held);
    // With time running, the condition set while the animator was disabled is acted on in the very
    // next frame.
    Time::SetTimeScale(1);
    Step(1, FRAME);
    EXPECT_EQ(Current(), "Walk");
}

// Reads the animator in Update and LateUpdate.
class Reader : public Component {
public:
    Animator* animator = nullptr;
    // A reading of -1 cannot come from the animator, so a callback that never ran fails the
    // checks.
    float inUpdate = -1, inLateUpdate = -1;

protected:
    void Update() override { inUpdate = animator->GetCurrentAnimatorStateInfo().normalizedTime; }
    void LateUpdate() override { inLateUpdate = animator->GetCurrentAnimatorStateInfo().normalizedTime; }
};

TEST_F(AnimatorTest, AnimatorsAdvanceAfterUpdateAndBeforeLateUpdate) {
    auto* reader = GameObject::Create("Reader")->AddComponent<Reader>();
    // Set before the first Step, because Update uses the pointer without testing it.
    reader->animator = animator;
    Step(1, FRAME);
    // Update still sees the time from before the frame and LateUpdate the advanced one. Code that
    // reads or corrects an animated pose therefore belongs in LateUpdate.
    EXPECT_EQ(reader->inUpdate, 0.0f);
    EXPECT_GT(reader->inLateUpdate, 0.0f);
}

TEST_F(AnimatorTest, BadStatesAndTransitionsAreRefused) {
    Testing::LogRecorder log;
    ExpectLogError("layer 0 already has a state 'Walk'");
    ExpectLogError("state 'Zero' needs a length above 0 seconds, not 0");
    ExpectLogError("there is no layer 3 (it has 1); add layers with AddLayer");
    ExpectLogError("layer 0 has no state 'Nowhere'");
    ExpectLogError("Animator.SetSpeed on 'Body': NaN is not finite; the speed stays 1");
    EXPECT_FALSE(animator->AddState("Walk", 1.0f));  // taken
    EXPECT_FALSE(animator->AddState("Zero", 0.0f));
    EXPECT_FALSE(animator->AddState("Later", 1.0f, true, 3));
    EXPECT_FALSE(animator->AddTransition("Idle", "Nowhere", {}));
    EXPECT_FALSE(animator->AddTransition("Nowhere", "Idle", {}));
    animator->SetSpeed(std::nanf(""));
    // Six lines for five expected messages, because an unknown state is reported both as the
    // target and as the source of a transition, with the same text.
    EXPECT_EQ(log.Lines().size(), 6u);
    EXPECT_EQ(animator->speed(), 1.0f);
    // Asking for a layer that does not exist gives an info with an empty name.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(7).name, "");
}

}  // namespace
