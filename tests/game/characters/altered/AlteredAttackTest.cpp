// How an altered character hurts: the bite's conditions and its pause, the oil theft, Chordy's chord,
// Sam's growing level, the scare that ends play and the warnings that send it places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/RigConstraint.h"
#include "engine/render/Camera.h"
#include "game/characters/AlteredTraits/FlyBehavior.h"
#include "game/characters/AlteredTraits/OilAttackBehavior.h"
#include "game/characters/AlteredTraits/SamBehavior.h"
#include "game/characters/AlteredTraits/ScareBehavior.h"
#include "game/characters/AlteredTraits/SlowDebuffAttackBehavior.h"
#include "tests/game/characters/altered/AlteredTestSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector3;
using Types::State;

namespace {

// A weight the chord's tests can read back.
class Weight : public Engine::RigConstraint {};

class AlteredAttackTest : public Testing::AlteredFixture {
public:
    // A character whose sight the test sets by hand (its search is not ticked).
    Testing::Altered Blind(const std::function<void(Testing::Altered&)>& configure = {}) {
        // Runs configure after the list is set, so a test may replace the list or swap a behavior
        // in it. With a.search left out, SeePlayer keeps whatever the test writes.
        return MakeAltered({0, 0, 0}, [&](Testing::Altered& a) {
            a.runner->Behaviors = {a.move, a.attack, a.dash, a.fall, a.warning, a.animate};
            if (configure) configure(a);
        });
    }
    // Written as the bus recorder prints an object's id among an event's arguments, so expected
    // texts can be built from it.
    static std::string Id(const GameObject* o) { return std::to_string(o->GetInstanceID()); }
};

TEST_F(AlteredAttackTest, TheBiteNeedsPlayASeenPlayerInTouchAndNoFallOrPause) {
    BuildGround();
    // Each row after the first differs from it in one condition only, so a failing row points at
    // the condition that went wrong.
    struct Case {
        const char* what;
        State state;
        bool seen;
        bool fallen;
        bool enabled;
        const char* tag;
        bool bites;
    };
    const Case cases[] = {
        {"in play", State::Play, true, false, true, "Player", true},
        {"in the prologue", State::Prologue, true, false, true, "Player", true},
        {"in the tutorial", State::TutorialV3, true, false, true, "Player", true},
        {"at a machine", State::Machine, true, false, true, "Player", false},
        {"not seen", State::Play, false, false, true, "Player", false},
        {"fallen", State::Play, true, true, true, "Player", false},
        {"switched off (flying)", State::Play, true, false, false, "Player", false},
        {"a downed player", State::Play, true, false, true, "PlayerDowned", false},
    };
    for (const Case& c : cases) {
        Testing::Altered a = Blind();
        // A type and an amount unlike those of a Normal hit for one, so the text below shows that
        // the event carries this attack's own settings.
        a.attack->AttackType = Types::AttackType::Freeze;
        a.attack->AttackAmount = 2;
        GameObject* player = MakePlayer({0, 0, 0.3f});
        player->SetTag(c.tag);
        // Every condition is set before the first tick, because the bite can come on that very
        // tick.
        game->state = c.state;
        a.search->SeePlayer = c.seen;
        a.fall->HasFallen = c.fallen;
        a.attack->ToggleAttack(c.enabled);
        Testing::BusRecorder bus(EventEmitter::OnAttack);
        Frames(3);
        const std::vector<std::string> expected =
            c.bites ? std::vector<std::string>{"OnAttack(" + Id(a.object) + ", " + Id(player) + ", Freeze, 2)"}
                    : std::vector<std::string>{};
        EXPECT_EQ(bus.Texts(), expected) << c.what << ": one bite, then the pause";
        EXPECT_EQ(a.attack->IsAttacking(), c.bites) << c.what;
        EXPECT_EQ(a.agent->isStopped(), c.bites) << c.what << ": the agent stops for the pause";
        // Both bodies go and a frame passes before the next row, whose character must not find
        // this row's player still in touch.
        Engine::Destroy(a.object);
        player->SetActive(false);
        Engine::Destroy(player);
        Frames();
    }
}

TEST_F(AlteredAttackTest, ThePauseRunsDownOnlyInWorkingStatesAndTheOilTheftOnlyInPlay) {
    BuildGround();
    Testing::Altered a = Blind();
    a.search->SeePlayer = true;
    GameObject* player = MakePlayer({0, 0, 0.3f});
    Testing::BusRecorder bus(EventEmitter::OnAttack);
    Frames();
    ASSERT_TRUE(a.attack->IsAttacking());
    game->state = State::Machine;
    // Longer than the whole three-second pause, so a timer that also ran in Machine would be over
    // by now.
    Seconds(5);
    EXPECT_TRUE(a.attack->IsAttacking()) << "the pause waits outside the working states";
    game->state = State::Play;
    // The five seconds above count for nothing: 2.9 s of play leave the pause on, and 3.1 s bring
    // the second bite.
    Seconds(2.9);
    EXPECT_TRUE(a.attack->IsAttacking());
    Seconds(0.2);
    EXPECT_EQ(bus.Entries().size(), 2u) << "three seconds of play, then the next bite";

    // Suk's theft in place of the bite.
    Engine::Destroy(a.object);
    Frames();
    // Blind has already listed the plain attack, which is destroyed here, so both the handle
    // x.attack and the runner's list must be pointed at the new component.
    Testing::Altered thief = Blind([](Testing::Altered& x) {
        Engine::Destroy(x.attack);
        auto* oil = x.object->AddComponent<AlteredTraits::OilAttackBehavior>();
        oil->MoveBehavior = x.move;
        oil->SearchBehavior = x.search;
        oil->FallBehavior = x.fall;
        // Turned off to show that this switch has no say in a theft: the agent is found stopped
        // all the same.
        oil->StopAgentOnAttack = false;
        x.attack = oil;
        x.runner->Behaviors = {x.move, oil, x.dash, x.fall, x.warning};
    });
    thief.search->SeePlayer = true;
    bus.Clear();
    // The plain bite does land in Prologue, so this state sets the theft's narrower rule apart.
    game->state = State::Prologue;
    Frames(3);
    EXPECT_TRUE(bus.Entries().empty()) << "no theft outside Play";
    game->state = State::Play;
    Frames();
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnAttack(" + Id(thief.object) + ", " + Id(player) + ", Oil, 1)"});
    EXPECT_TRUE(thief.agent->isStopped()) << "a theft always stops the agent";
}

// Paused beside its prey it keeps turning to face it, but only about the vertical: a prey whose root
// stands higher (a player's does) must not tip it back, or its trigger swings off the prey and the
// bite due when the pause ends never comes.
TEST_F(AlteredAttackTest, PausedBesideItsPreyItTurnsUprightAndBitesAgainAsThePauseEnds) {
    BuildGround();
    // The runner's list is left as made, unlike in Blind, so the character must find its prey by
    // its own search.
    Testing::Altered a = MakeAltered({0, 0, 0});
    // Seen from the origin the prey lies about 24 degrees off the forward axis (0.25 across, 0.55
    // ahead). A body there that never turned would score 0.91 against the 0.95 asked below.
    GameObject* player = MakePlayer({0.25f, 0.5f, 0.55f});
    Testing::BusRecorder bus(EventEmitter::OnAttack);
    // Ticks one frame at a time and stops at the first bite, so the seconds below are counted from
    // that bite. It gives up after 30 frames.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 30 && bus.Entries().empty(); ++i) Frames();
        return !bus.Entries().empty();
    }()) << "never bitten";
    a.agent->SetEnabled(false);  // it stands where it bit, so only its turning can move its trigger
    Seconds(2.9);
    EXPECT_EQ(bus.Entries().size(), 1u) << "paused";
    // 0.999 allows a tilt of about 2.5 degrees. Aimed from the origin straight at the prey's root,
    // 0.5 up and 0.6 away, the body would pitch by about 40 degrees and up.y would drop to about
    // 0.77.
    const Vector3 up = a.object->transform().up();
    EXPECT_GT(up.y, 0.999f) << "tipped to " << Testing::BusRecorder::ArgText(up);
    Vector3 facing = a.object->transform().forward();
    Vector3 toPrey = player->transform().position() - a.object->transform().position();
    // Height is dropped from both, since the prey's higher root would lower the product even after
    // a perfect turn.
    facing.y = toPrey.y = 0;
    EXPECT_GT(Vector3::Dot(facing.Normalized(), toPrey.Normalized()), 0.95f) << "it turned to its prey";
    Seconds(0.3);
    EXPECT_EQ(bus.Entries().size(), 2u) << "the next bite as the pause ends";
}

// A respawn asked for on the death screen: for 3 s nobody bites; the hunter beside the respawned
// character starts its pause and its wait for a flight over from the respawn, one out of sight range
// keeps its own but still waits for the grace to end.
TEST_F(AlteredAttackTest, AfterARespawnNoneBitesForThreeSecondsAndThoseBesideItStartOver) {
    BuildGround();
    auto withFlight = [](Testing::Altered& x) {
        auto* fly = x.object->AddComponent<AlteredTraits::FlyBehavior>();
        fly->SearchBehavior = x.search;
        fly->AttackBehavior = x.attack;
        fly->FullFlyDelay = 3;
        fly->IsEnabled = false;  // its wait is what is read here, not a swoop
    };
    Testing::Altered beside = Blind(withFlight);
    Testing::Altered far = MakeAltered({8, 0, 0}, [&](Testing::Altered& x) {
        x.runner->Behaviors = {x.move, x.attack, x.dash, x.fall, x.warning, x.animate};
        withFlight(x);
    });
    // Only this one goes into the characters' registry and so counts as the one respawned; the
    // body at x = 8 just gives the far hunter something to bite.
    GameObject* character = MakePlayer({0, 0, 0.3f});
    MakePlayer({8, 0, 0.3f}, "Other");
    registries->GetComponent<Registries::CharactersRegistry>()->Characters = {character};
    beside.search->SeePlayer = far.search->SeePlayer = true;
    Testing::BusRecorder bus(EventEmitter::OnAttack);
    Frames();
    ASSERT_EQ(bus.Entries().size(), 2u) << "both bite at once";
    // Half a second of each pause is left when the respawn comes, which lets a pause that goes on
    // be told from one that starts over.
    Seconds(2.5);

    bus.Clear();
    // The grace and both waits are read with no frame in between, so they must be set while the
    // event is being sent.
    EventEmitter::EmitStateChange(State::Revive);
    EXPECT_TRUE(beside.attack->InRespawnGrace() && far.attack->InRespawnGrace());
    EXPECT_FLOAT_EQ(beside.object->GetComponent<AlteredTraits::FlyBehavior>()->FlyDelay, 3.0f);
    EXPECT_FLOAT_EQ(far.object->GetComponent<AlteredTraits::FlyBehavior>()->FlyDelay, 0.0f) << "out of sight range";
    Seconds(1);
    EXPECT_TRUE(beside.attack->IsAttacking()) << "its pause started again";
    EXPECT_FALSE(far.attack->IsAttacking()) << "its own pause ran out";
    // At 2.9 s the far hunter's own pause has been over for more than two seconds, so only the
    // grace still holds it back.
    Seconds(1.9);
    EXPECT_TRUE(bus.Entries().empty()) << "nothing bites within the grace";
    Seconds(0.3);
    EXPECT_EQ(bus.Entries().size(), 2u) << "and both bite as it ends";
}

TEST_F(AlteredAttackTest, TheChordLandsThreeQuartersOfASecondLaterOnWhoeverIsNamedThenAndCoolsFifteen) {
    Testing::Altered a = MakeAltered({0, 0, 0}, {}, false);
    // With no behavior ticked by the runner, the search's fields stay as written; the chord is not
    // listed and runs all the same.
    a.runner->Behaviors.clear();
    auto* chord = a.object->AddComponent<AlteredTraits::SlowDebuffAttackBehavior>();
    chord->SearchBehavior = a.search;
    auto* left = a.object->AddComponent<Weight>();
    auto* right = a.object->AddComponent<Weight>();
    left->SetWeight(0);
    right->SetWeight(0);
    chord->LeftConstraint = left;
    chord->RightConstraint = right;
    chord->RightTarget = GameObject::Create("Hand", &a.object->transform());
    chord->PlayFromPos = {0, 1, 0};
    chord->PlayToPos = {0, 0.5f, 0};
    Testing::BusRecorder bus(EventEmitter::OnDebuff);

    a.search->SeePlayer = true;
    a.search->Distance = 3.5f;
    a.search->PlayerId = 11;
    Frames(3);
    EXPECT_FALSE(chord->IsDelayed) << "beyond three units";
    a.search->Distance = 3.0f;
    Frames();
    EXPECT_TRUE(chord->IsDelayed);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(left->weight(), 1.0f) << "the arms are on the instrument";
    // The player named changes while the chord is under way. It lands between the checks at 0.7
    // and 0.8 s and names 12, so the id is read on landing and not at the start.
    a.search->PlayerId = 12;
    Seconds(0.4);
    EXPECT_TRUE(bus.Entries().empty());
    Seconds(0.1);
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnDebuff(Slow, 12)"});
    EXPECT_EQ(Testing::BusRecorder::ArgText(chord->RightTarget->transform().localPosition()),
              Testing::BusRecorder::ArgText(Vector3(0, 0.5f, 0)));
    Seconds(0.3);
    EXPECT_FLOAT_EQ(right->weight(), 0.0f) << "and off again";
    // The cooldown runs from the chord's start. At about 14.6 s there has been one; the next
    // starts at 15 and lands at 15.75, so it is in by 16.1. Counted from the landing, it would
    // come only at 16.5.
    Seconds(13.5);
    EXPECT_EQ(bus.Entries().size(), 1u) << "not again within fifteen seconds";
    Seconds(1.5);
    EXPECT_EQ(bus.Entries().size(), 2u);
}

TEST_F(AlteredAttackTest, SamHitsForOneTwoThreeAndEachHitIsTakenBackHalfAMinuteLater) {
    Testing::Altered sam = MakeAltered({0, 0, 0}, {}, false);
    auto* level = sam.object->AddComponent<AlteredTraits::SamBehavior>();
    level->AttackBehavior = sam.attack;
    level->Flame = GameObject::Create("Flame", &sam.object->transform());
    level->FlameScaleFrom = {1, 1, 1};
    level->FlameScaleTo = {1, 3, 1};
    std::vector<int> dealt;
    auto hit = [&] {
        // The amount is read before the event goes out, because the event itself raises the level:
        // what is noted is what this hit deals.
        dealt.push_back(sam.attack->AttackAmount);
        EventEmitter::EmitAttack(sam.id(), 5, Types::AttackType::Normal, sam.attack->AttackAmount);
    };
    hit();
    Seconds(5);
    hit();
    Seconds(5);
    hit();
    // A hit at level three raises nothing. Were it counted as a fourth level, the first take-back
    // below would leave three and not two.
    hit();
    EXPECT_EQ(dealt, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_FLOAT_EQ(level->Flame->transform().localScale().y, 3.0f);
    // Another character's hit changes nothing.
    EventEmitter::EmitAttack(sam.id() + 1, 5, Types::AttackType::Normal, 1);
    EXPECT_EQ(level->Level(), 3);
    Seconds(20.5);  // 30 s after the first hit
    EXPECT_EQ(level->Level(), 2);
    Seconds(5);
    EXPECT_EQ(level->Level(), 1);
    // At 40.5 s the two hits made at 10 s are due to be taken back as well, but the level already
    // stands at its floor.
    Seconds(5);
    EXPECT_EQ(level->Level(), 1) << "never below one";
    EXPECT_EQ(sam.attack->AttackAmount, 1);
    EXPECT_FLOAT_EQ(level->Flame->transform().localScale().y, 1.0f);
}

TEST_F(AlteredAttackTest, AScareForItZoomsForHalfASecondThenEndsPlay) {
    struct Case {
        State during;
        State requested;
    };
    for (Case c : {Case{State::Play, State::Death}, Case{State::TutorialV3, State::TutorialV3Restart}}) {
        game->state = c.during;
        Testing::Altered a = MakeAltered({0, 0, 0}, {}, false);
        GameObject* view = GameObject::Create("ScareCamera", &a.object->transform());
        auto* camera = view->AddComponent<Engine::Camera>();
        view->SetActive(false);
        auto* scare = a.object->AddComponent<AlteredTraits::ScareBehavior>();
        scare->Camera = camera;
        Testing::BusRecorder bus(EventEmitter::OnStateChange);
        EventEmitter::EmitScare(a.id() + 1);
        Frames();
        EXPECT_FALSE(view->activeSelf()) << "another attacker's scare";
        EventEmitter::EmitScare(a.id());
        // Checked without a frame in between: the view must come on while the event is being sent.
        EXPECT_TRUE(view->activeSelf());
        Seconds(0.25);
        // Fifty degrees in half a second is one degree every 0.01 s, so the tolerance of 3 allows
        // for 0.03 s of lag.
        EXPECT_NEAR(camera->fieldOfView, 35.0f, 3.0f) << "halfway from 60 to 10 degrees";
        Seconds(0.2);
        EXPECT_TRUE(bus.Entries().empty());
        Seconds(0.1);
        EXPECT_FALSE(view->activeSelf());
        EXPECT_EQ(bus.Texts(),
                  std::vector<std::string>{"OnStateChange(" + std::string(Engine::ToString(c.requested)) + ")"});
        // Switched off, it hears no scare.
        scare->SetEnabled(false);
        EventEmitter::EmitScare(a.id());
        EXPECT_FALSE(view->activeSelf());
        Engine::Destroy(a.object);
        Frames();
    }
}

}  // namespace
