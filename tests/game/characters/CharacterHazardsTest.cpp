// The traits between a player character and the world: the interaction state machine driven by
// the interact button, attacks of each kind, sightings and evades, mind from TVs, the cold, and the
// elevator list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/Traits/AttackedBehavior.h"
#include "game/characters/Traits/ContainerBehavior.h"
#include "game/characters/Traits/ElevatorBehavior.h"
#include "game/characters/Traits/FreezeBehavior.h"
#include "game/characters/Traits/IntelligenceListenBehavior.h"
#include "game/characters/Traits/InteractBehavior.h"
#include "game/characters/Traits/SeenBehavior.h"
#include "game/characters/Traits/SpStateBehavior.h"
#include "game/core/Common/SpRunner.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/AlteredRegistry.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/core/Registries/ElevatorCharactersRegistry.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector3;
using Types::AttackType;
using Types::State;

namespace {

// An object with a process of `length` ticks; says what the character's side asked of it.
class FakeMachine : public Interactable::IInteractable {
public:
    // The number of ticks after which the process reports itself finished. Tests that interrupt
    // the work set it to 100, so that it cannot end by itself first.
    int length = 3;
    int ticks = 0;
    // What the machine replies to a start. The state in the middle is the one the character goes
    // into while it works.
    Interactable::InteractParams answer{true, State::Machine, true};
    // The order of the calls matters: "finish" is the character letting go, "grant" is the process
    // having run to its end. An interrupted process shows the first without the second.
    std::vector<std::string> calls;

    Interactable::InteractParams StartInteract() override {
        calls.push_back("start");
        return answer;
    }
    // Counts calls and ignores the time passed in, so the length of the work depends on frames
    // alone.
    void InteractTick(float) override { ++ticks; }
    bool IsProcessFinished() override { return ticks >= length; }
    void FinishInteract() override { calls.push_back("finish"); }
    void FinishProcess() override { calls.push_back("grant"); }
};

// A bare box with the Player tag, a state trait and a runner. Each test adds the traits it needs
// and lists in the runner those that the runner has to tick. The members are public because the
// case lambdas reach them through a reference to the fixture, which protected access from a test
// body would not allow.
class CharacterFixture : public Testing::ProfileFixture {
public:
    // Fifty frames make a second, so the frame counts below divide by 50 to give seconds.
    static constexpr double STEP = 0.02;
    // Far from the volumes, which stand near the origin, so the character starts in touch with
    // none of them.
    static constexpr Vector3 AWAY{20, 0, 0};

    void SetUp() override {
        ProfileFixture::SetUp();
        game = MakeGameState();
        // The tests count on the values it leaves, such as 3 hearts; Play is set after it so that
        // the reset cannot overwrite it.
        game->Reset();
        game->state = State::Play;
        // Stands in for the state machine: a request is granted at once.
        EventEmitter::OnStateChange.Add(&ApplyState);
        character = GameObject::Create("Rollie");
        character->SetTag("Player");
        character->transform().SetPosition(AWAY);
        character->AddComponent<Engine::BoxCollider>(Vector3{0.5f, 1.8f, 0.5f});
        state = character->AddComponent<Traits::SpStateBehavior>();
        runner = character->AddComponent<Common::SpRunner>();
    }
    void TearDown() override {
        // The bus is static and outlives the test, so a listener left on it would write into the
        // next test's game state.
        EventEmitter::OnStateChange.Remove(&ApplyState);
        ProfileFixture::TearDown();
    }
    // A static function and not a lambda, so that TearDown can name the same listener when
    // removing it.
    static void ApplyState(State next) { Core::GameState::Current()->state = next; }

    // A trigger 2 m wide reaches 1 m from its centre. The character's box adds 0.25, so they touch
    // within 1.25 m along x or z.
    GameObject* Volume(const char* tag, Vector3 at) {
        GameObject* go = GameObject::Create(tag);
        go->SetTag(tag);
        go->transform().SetPosition(at);
        go->AddComponent<Engine::BoxCollider>(Vector3{2, 2, 2})->SetIsTrigger(true);
        return go;
    }
    // Places the character at once, without passing through what lies between, then runs one frame
    // so that the enter and leave callbacks arrive before the test goes on.
    void MoveTo(Vector3 at) {
        character->transform().SetPosition(at);
        Frames(1);
    }
    static void Frames(int count) { Step(count, STEP); }
    int Id() const { return character->GetInstanceID(); }

    Core::GameState* game = nullptr;
    GameObject* character = nullptr;
    Traits::SpStateBehavior* state = nullptr;
    Common::SpRunner* runner = nullptr;
};

// Two machines stand side by side, so that the character can be in reach of one, of both or of
// neither just by where it is placed.
class InteractTraitTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        interact = character->AddComponent<Traits::InteractBehavior>();
        interact->StateBehavior = state;
        machine = Volume("Interactable", {0, 0, 0})->AddComponent<FakeMachine>();
        // Spans z from 0.6 to 2.6 while the first spans -1 to 1. At z = 0 the character touches
        // only the first; at 0.9 it touches both.
        other = Volume("Interactable", {0, 0, 1.6f})->AddComponent<FakeMachine>();
        // The runner gives the trait its ticks; without this a started process would never
        // advance.
        runner->Behaviors = {interact};
    }
    void Press() { EventEmitter::EmitInteractWithId(Id()); }

    Traits::InteractBehavior* interact = nullptr;
    FakeMachine* machine = nullptr;
    FakeMachine* other = nullptr;
};

TEST_F(InteractTraitTest, APressWorksTheMachineToItsEndAndTheStateComesBack) {
    // Recording starts before the first press, so the check further down also covers that press
    // out of reach.
    Testing::BusRecorder bus(EventEmitter::OnReach);
    Press();  // nothing in reach
    MoveTo({0, 0, 0});
    EventEmitter::EmitInteractWithId(Id() + 1000);  // another character's button
    EXPECT_TRUE(machine->calls.empty());

    Press();
    EXPECT_EQ(game->state, State::Machine);
    // A press during the work must not start it again: the calls below hold a single "start".
    Press();  // while working
    // Two frames more than the process needs, to show that the ticks stop at 3 and do not run on.
    Frames(5);
    EXPECT_EQ(machine->ticks, 3);
    EXPECT_EQ(machine->calls, (std::vector<std::string>{"start", "finish", "grant"}));
    EXPECT_EQ(game->state, State::Play);

    // The button stays, a press does nothing until the character walks in again.
    Press();
    // Still the three calls from before: a finished machine is not started again by a press from
    // the same visit.
    EXPECT_EQ(machine->calls.size(), 3u);
    // One event for the whole visit: ending the work does not take the reach back.
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnReach(true)"}));
    MoveTo(AWAY);
    MoveTo({0, 0, 0});
    Press();
    EXPECT_EQ(machine->calls.back(), "start");
}

TEST_F(InteractTraitTest, BeingSeenEndsTheWorkOnTheCharactersSideOnly) {
    machine->length = 100;
    MoveTo({0, 0, 0});
    Press();
    Frames(2);
    // One pair of eyes on the character is enough to break off the work at the next tick.
    state->SetEyesCount(1);
    Frames(1);
    EXPECT_EQ(game->state, State::Play);
    EXPECT_EQ(machine->calls, (std::vector<std::string>{"start"}));  // not told: it keeps its step
    const int ticks = machine->ticks;
    Frames(3);
    // The machine gets no more ticks, so its progress stays where the character left it.
    EXPECT_EQ(machine->ticks, ticks);
}

TEST_F(InteractTraitTest, CancelLeavingAndWalkingIntoAnotherEachStopTheWorkAndRestoreTheState) {
    struct Case {
        const char* name;
        // A plain function pointer: the lambdas capture nothing and get the fixture as an argument
        // instead.
        void (*act)(InteractTraitTest&);
    };
    const Case cases[] = {
        {"cancel", [](InteractTraitTest& t) { EventEmitter::EmitCancelInteractWithId(t.Id()); }},
        {"leave", [](InteractTraitTest& t) { t.MoveTo(AWAY); }},
        {"another",
         [](InteractTraitTest& t) {
             // At z = 0.9 the box spans 0.65 to 1.15, inside the first volume's edge at 1 and past
             // the second's at 0.6.
             t.MoveTo({0, 0, 0.9f});
         }},  // into the second while still in the first
    };
    // The order of the cases counts: the last one leaves the character holding the second machine,
    // which is checked after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves whatever the previous case held, so that the walk in below is a new entry and the
        // press works again.
        MoveTo(AWAY);
        machine->calls.clear();
        machine->ticks = 0;
        machine->length = 100;
        MoveTo({0, 0, 0});
        Press();
        Frames(1);
        // Proves the work is running; without it a stop that did nothing would look like success.
        ASSERT_EQ(game->state, State::Machine);
        c.act(*this);
        EXPECT_EQ(game->state, State::Play);
        // Let go of but not granted: stopping early must not pay out what only a full run earns.
        EXPECT_EQ(machine->calls, (std::vector<std::string>{"start", "finish"}));
        EXPECT_FALSE(interact->HasProcess());
    }
    // The one walked into is now held and usable.
    EXPECT_EQ(interact->Held(), other);
}

TEST_F(InteractTraitTest, ARestrictedObjectIsDroppedAndNeverHeldAgain) {
    machine->answer = {false, State::None, false};
    MoveTo({0, 0, 0});
    // The event names the object, so the trait can drop the one it holds and remember it for later
    // visits.
    EventEmitter::EmitRestricInteract(&machine->gameObject());
    EXPECT_EQ(interact->Held(), nullptr);
    // With nothing held the state no longer offers the button.
    EXPECT_FALSE(state->GetCanInteract());
    MoveTo(AWAY);
    // A fresh entry would normally make the machine held again; the restriction has to outlast
    // leaving its volume.
    MoveTo({0, 0, 0});
    EXPECT_EQ(interact->Held(), nullptr);
}

// Camera and attacker stand at fixed offsets from the character, 4 m along -z and 2 m along x, so
// the place of the hit effect can be worked out by hand.
class AttackedTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        seen = character->AddComponent<Traits::SeenBehavior>();
        seen->StateBehavior = state;
        attacked = character->AddComponent<Traits::AttackedBehavior>();
        attacked->StateBehavior = state;
        // Lets an attack reach the running sighting, which a bite has to spoil for the evade
        // count.
        attacked->Seen = seen;
        GameObject::Create("Registries")->AddComponent<Registries::AlteredRegistry>();
        GameObject* registries = GameObject::Create("Cameras");
        registries->AddComponent<Registries::CameraRegistry>();
        camera = GameObject::Create("Camera");
        camera->transform().SetPosition(AWAY + Vector3{0, 0, -4});
        Registries::CameraRegistry::Add(camera);
        biter = GameObject::Create("Biter");
        biter->transform().SetPosition(AWAY + Vector3{2, 0, 0});
        // An attack carries only the attacker's id; the registry is where the biter can be found
        // by it.
        Registries::AlteredRegistry::Add(biter);
    }
    GameObject* camera = nullptr;
    GameObject* biter = nullptr;
    Traits::SeenBehavior* seen = nullptr;
    Traits::AttackedBehavior* attacked = nullptr;
};

TEST_F(AttackedTest, EachKindOfAttackCostsWhatItShould) {
    // The type, strength and counts up to downedEnabled are the setup; the values from heartsAfter
    // on are what must be true after one attack.
    struct Case {
        const char* name;
        AttackType type;
        int attack;
        int hearts, unsafeOil, attackPlusCards;
        bool downedEnabled;
        int heartsAfter, oilAfter;
        bool active, downed;
        State stateAfter;
        std::vector<std::string> events;
    };
    // A bite costs its strength plus one for each card: 1 + 2 = 3 empties three hearts. A theft
    // takes a machine's oil, 25 - 20 = 5, and with only 19 it turns into a bite. The cold leaves
    // the cards out: 2 - 1 = 1. The hit effect is sent only while the character stays up; at no
    // hearts a bite sends a scare, and the cold asks for the Death state instead.
    const std::vector<Case> cases = {
        {"bite",
         AttackType::Normal,
         1,
         3,
         0,
         0,
         false,
         2,
         0,
         true,
         false,
         State::Play,
         {"OnHeartsUpdate()", "OnAttackEffect()", "OnAttackSound()"}},
        {"bite with cards",
         AttackType::Normal,
         1,
         3,
         0,
         2,
         false,
         0,
         0,
         false,
         false,
         State::Play,
         {"OnHeartsUpdate()", "OnAttackSound()", "OnScare(B)"}},
        {"last bite, downed online",
         AttackType::Normal,
         1,
         1,
         0,
         0,
         true,
         0,
         0,
         true,
         true,
         State::Play,
         {"OnHeartsUpdate()", "OnAttackSound()", "OnScare(B)"}},
        {"theft",
         AttackType::Oil,
         1,
         3,
         25,
         0,
         false,
         3,
         5,
         true,
         false,
         State::Play,
         {"OnAttackEffect()", "OnOilChange()", "OnOilAttack()"}},
        {"theft without enough oil",
         AttackType::Oil,
         1,
         3,
         19,
         0,
         false,
         2,
         19,
         true,
         false,
         State::Play,
         {"OnHeartsUpdate()", "OnAttackEffect()", "OnAttackSound()"}},
        {"cold ignores the cards",
         AttackType::Freeze,
         1,
         2,
         0,
         3,
         false,
         1,
         0,
         true,
         false,
         State::Play,
         {"OnHeartsUpdate()", "OnAttackEffect()", "OnAttackSound()"}},
        {"last cold asks for death",
         AttackType::Freeze,
         1,
         1,
         0,
         0,
         false,
         0,
         0,
         false,
         false,
         State::Death,
         {"OnHeartsUpdate()", "OnAttackSound()", "OnStateChange(Death)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have switched the character off or left it downed, and in either
        // condition the next attack would be ignored.
        character->SetActive(true);
        state->SetIsDowned(false);
        game->state = State::Play;
        game->RoomIndex = 1;  // a machine's oil: 20
        game->Hearts = c.hearts;
        game->UnsafeOil = c.unsafeOil;
        // Replaces the whole stack, so cards from the case before do not add to this one.
        game->StackCards.assign(c.attackPlusCards, Types::Cards::AlteredAttackPlus);
        attacked->DownedEnabled = c.downedEnabled;
        // Made anew in each round and after the setup, so it holds this attack's events only. One
        // recorder for all the buses keeps their order across them.
        Testing::BusRecorder bus(EventEmitter::OnHeartsUpdate, EventEmitter::OnAttackEffect,
                                 EventEmitter::OnAttackSound, EventEmitter::OnOilChange, EventEmitter::OnOilAttack,
                                 EventEmitter::OnScare, EventEmitter::OnStateChange);
        // The cold has no attacker, which is what -1 stands for.
        const int biterId = c.type == AttackType::Freeze ? -1 : biter->GetInstanceID();
        EventEmitter::EmitAttack(biterId, Id(), c.type, c.attack);
        EXPECT_EQ(game->Hearts, c.heartsAfter);
        EXPECT_EQ(game->UnsafeOil, c.oilAfter);
        EXPECT_EQ(character->activeSelf(), c.active);
        EXPECT_EQ(state->GetIsDowned(), c.downed);
        EXPECT_EQ(game->state, c.stateAfter);
        std::vector<std::string> expected = c.events;
        // The biter's id is known only at run time, so the table holds a B that is filled in here.
        for (auto& e : expected) {
            if (e == "OnScare(B)") e = "OnScare(" + std::to_string(biterId) + ")";
        }
        EXPECT_EQ(bus.Texts(), expected);
    }
}

TEST_F(AttackedTest, OtherTargetsAndADownedCharacterAreLeftAlone) {
    // The id belongs to nobody here; the trait has to compare the target and not just react to the
    // event.
    EventEmitter::EmitAttack(biter->GetInstanceID(), Id() + 1000, AttackType::Normal, 1);
    state->SetIsDowned(true);
    // Aimed at the right character this time, so only being downed can stop it. Both attacks leave
    // the 3 hearts from the setup.
    EventEmitter::EmitAttack(biter->GetInstanceID(), Id(), AttackType::Normal, 1);
    EXPECT_EQ(game->Hearts, 3);
}

TEST_F(AttackedTest, TheHitEffectSitsBetweenTheCharacterAndItsAttackerTowardsTheCamera) {
    Testing::BusRecorder bus(EventEmitter::OnEffect);
    // The step towards the camera is a fixed 0.25 along the direction and not a quarter of the
    // way: at 4 m that would give a z of -1.
    EventEmitter::EmitAttack(biter->GetInstanceID(), Id(), AttackType::Normal, 1);
    // AWAY + up 0.5 + half the way to the biter (1, 0, 0) + a quarter towards the camera (0, 0, -1).
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnEffect(Attack, (21, 0.5, -0.25), (1, 1))"}));
}

TEST_F(AttackedTest, AnEvadeNeedsTenSecondsOfSightingWithoutABite) {
    // A watcher reports a map of targets with whether it sees each one. Here it holds this
    // character alone, and false ends that watcher's sighting.
    auto see = [&](int watcher, bool sees, Types::AlteredName name) {
        EventEmitter::TargetsMap targets{{Id(), sees}};
        EventEmitter::EmitEyesUpdate(watcher, targets, name);
    };
    // The sighting time grows in the trait's ticks, so it has to be in the runner.
    runner->Behaviors = {seen};
    auto evades = [&] { return Core::CountersController::Get(Types::Counter::Evade); };
    Testing::BusRecorder bus(EventEmitter::OnTryIncAlteredEvadeCounter);

    see(1, true, Types::AlteredName::Eg);
    see(2, true, Types::AlteredName::Eg);
    // Counted by watcher, so the sighting ends only once both have looked away.
    EXPECT_EQ(state->GetEyesCount(), 2);
    // 200 frames at 0.02 are 4 s. Even added up over both watchers that is 8 s, still short of the
    // ten.
    Frames(200);  // 4 s
    see(1, false, Types::AlteredName::Eg);
    see(2, false, Types::AlteredName::Eg);
    Frames(2);
    EXPECT_EQ(evades(), 0);

    see(1, true, Types::AlteredName::Eg);
    // 510 frames are 10.2 s, a little over the limit so that rounding of the summed time cannot
    // decide the result.
    Frames(510);
    see(1, false, Types::AlteredName::Eg);
    // The evade is counted once the last eyes are gone, so the trait needs a tick after the
    // report.
    Frames(1);
    EXPECT_EQ(evades(), 1);
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnTryIncAlteredEvadeCounter(Eg)"}));

    see(1, true, Types::AlteredName::Eg);
    Frames(510);
    // The sighting is long enough by now, but the bite spoils it. The count stays at the 1 from
    // the second sighting.
    EventEmitter::EmitAttack(biter->GetInstanceID(), Id(), AttackType::Normal, 1);
    see(1, false, Types::AlteredName::Eg);
    Frames(1);
    EXPECT_EQ(evades(), 1);
}

TEST_F(CharacterFixture, StandingByATvGainsMindEverySecondAndCountsAFullWatch) {
    auto* listen = character->AddComponent<Traits::IntelligenceListenBehavior>();
    listen->MinValue = 2;
    // The upper end is not included, so every gain is the same and the total can be divided back
    // into a number of gains.
    listen->MaxValue = 3;  // always 2
    runner->Behaviors = {listen};
    Volume("Intelligence", {0, 0, 0});
    const int mind = game->Mind();
    MoveTo({0, 0, 0});
    Frames(1500);  // 30 s
    // Each gain is 2, so half the difference is how often mind was given. About 30 are due in 30
    // s; the range below allows for rounding at the second marks and for the frame of entry.
    const int gains = (game->Mind() - mind) / 2;
    EXPECT_GE(gains, 28);
    EXPECT_LE(gains, 31);
    EXPECT_EQ(Core::CountersController::Get(Types::Counter::FullTvWatch), 1);
}

TEST_F(CharacterFixture, TheColdTakesAHeartEveryFifteenSecondsAwayFromTheElevator) {
    // Not put in the runner: this trait keeps its own time once it is on the character.
    auto* freeze = character->AddComponent<Traits::FreezeBehavior>();
    (void)freeze;
    // The cold arrives as an attack, and this is the trait that turns it into a lost heart.
    auto* attacked = character->AddComponent<Traits::AttackedBehavior>();
    attacked->StateBehavior = state;
    game->BlizzardActive = true;
    Volume("Elevator", {0, 0, 0});
    MoveTo({0, 0, 0});
    // 20 s, longer than the 15 that cost a heart, so staying at 3 shows that the elevator keeps
    // the cold off.
    Frames(1000);
    EXPECT_EQ(game->Hearts, 3);
    MoveTo(AWAY);
    // 751 frames are 15.02 s: just past one interval and far from a second one. Had the 20 s
    // inside counted, the heart would have gone sooner, and another would be near.
    Frames(751);
    EXPECT_EQ(game->Hearts, 2);
}

TEST_F(CharacterFixture, ACharacterSwitchedOffInsideTheElevatorLeavesItsList) {
    GameObject::Create("Registry")->AddComponent<Registries::ElevatorCharactersRegistry>();
    character->AddComponent<Traits::ElevatorBehavior>();
    Volume("Elevator", {0, 0, 0});
    MoveTo({0, 0, 0});
    EXPECT_TRUE(Registries::ElevatorCharactersRegistry::Contains(character));
    // The character does not walk out here, so the trait has to take it off the list as it is
    // switched off.
    character->SetActive(false);
    EXPECT_FALSE(Registries::ElevatorCharactersRegistry::Contains(character));
}

// A downed player's revive volume is a second collider of the character: lying in the elevator, or
// entering it with both, the character still counts once, and leaving takes it out.
TEST_F(CharacterFixture, ACharacterWithTwoCollidersIsListedOnceInTheElevator) {
    auto* registry = GameObject::Create("Registry")->AddComponent<Registries::ElevatorCharactersRegistry>();
    character->AddComponent<Traits::ElevatorBehavior>();
    // Wider than the body, so it can meet the elevator's volume on its own. It is off at first, as
    // for a character that is not downed.
    auto* revive = character->AddComponent<Engine::BoxCollider>(Vector3{1.5f, 1, 1.5f});
    revive->SetIsTrigger(true);
    revive->SetEnabled(false);
    Volume("Elevator", {0, 0, 0});
    // Counts the entries, because Contains could not tell one from two.
    auto listed = [&] { return std::count(registry->MainList.begin(), registry->MainList.end(), character); };

    MoveTo({0, 0, 0});
    ASSERT_EQ(listed(), 1);
    // Switching it on inside makes a second entry into the same volume, which must not list the
    // character again.
    revive->SetEnabled(true);  // downed inside
    Frames(2);
    EXPECT_EQ(listed(), 1);
    // Switching it off makes an exit while the body is still inside. Removing the character at the
    // first exit would lose it here.
    revive->SetEnabled(false);  // revived
    Frames(2);
    EXPECT_EQ(listed(), 1);

    revive->SetEnabled(true);
    // Now both colliders leave, and only with the last of them may the character go from the list.
    MoveTo(AWAY);
    EXPECT_EQ(listed(), 0);
    MoveTo({0, 0, 0});  // both volumes at once
    EXPECT_EQ(listed(), 1);
    MoveTo(AWAY);
    EXPECT_EQ(listed(), 0);
}

}  // namespace

namespace {

TEST_F(CharacterFixture, AContainerCarriesTheCharacterAndGivesItBackToWhereItStood) {
    auto* container = character->AddComponent<Traits::ContainerBehavior>();
    // A spawner puts the character on a platform after its traits woke.
    GameObject* platform = GameObject::Create("Platform");
    character->transform().SetParent(&platform->transform());
    // The trait woke when the character had no parent. Giving back a parent remembered from then
    // would tear it off the platform here.
    container->SetEnabled(false);
    EXPECT_EQ(character->transform().parent(), &platform->transform()) << "never carried: nothing to give back";
    container->SetEnabled(true);

    // The tag is what makes this volume a container; its object becomes the character's parent
    // while they touch.
    GameObject* cart = Volume("Container", {0, 0, 0});
    MoveTo({0, 0, 0});
    EXPECT_EQ(character->transform().parent(), &cart->transform());
    // The position is set in world space, so it leaves the cart's volume although the cart is
    // still the parent.
    character->transform().SetPosition(AWAY);
    Frames(1);
    // Back on the platform: the parent to return to is the one found at the moment of being picked
    // up.
    EXPECT_EQ(character->transform().parent(), &platform->transform());
}

}  // namespace
