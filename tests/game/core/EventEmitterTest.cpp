// The event bus: call order, removal by identity, list changes during a raise, failures, payloads, trace.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "game/core/Core/EventEmitter.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/EngineFixture.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Strings = std::vector<std::string>;

namespace {

// The events are static members of EventEmitter and outlive a test body. A test that adds
// listeners itself therefore removes them before the local objects they point to go out of scope.
class EventEmitterTest : public Testing::EngineFixture {};

// A listener of OnInteractWithId that logs its name and may do one more thing when called.
struct Probe {
    Strings* log;
    std::string name;
    // Empty means that the probe only logs. It runs after the name is logged, so a probe that
    // throws or changes the list still shows up in the log.
    std::function<void()> then = {};

    void First(int) {
        log->push_back(name);
        if (then) then();
    }
    // Has the same signature as First, so both can be listed for one event and differ only in the
    // method. It ignores the extra action.
    void Second(int) { log->push_back(name + ".Second"); }
};

// A free function has no owner object to carry a log, so it reaches the log of the current case
// through this pointer. It has to be set before a raise that calls FreeListener.
Strings* g_freeLog = nullptr;
void FreeListener(int) { g_freeLog->push_back("free"); }

}  // namespace

TEST_F(EventEmitterTest, ListenersRunInSubscriptionOrderAndANestedRaiseFinishesFirst) {
    Strings log;
    // Raises a second event from inside its own handler. The entries written before and after that
    // raise show whether the nested listeners ran in between or were put off until later.
    struct Machine {
        Strings* log;
        void OnState(Types::State state) {
            log->push_back("machine:" + std::string(Engine::ToString(state)));
            EventEmitter::EmitSound(Types::SClip::Click);
            log->push_back("machine:done");
        }
    } machine{&log};
    struct Screen {
        Strings* log;
        void OnState(Types::State state) { log->push_back("screen:" + std::string(Engine::ToString(state))); }
        void OnSound(Types::SClip clip) { log->push_back("screen:" + std::string(Engine::ToString(clip))); }
    } screen{&log};

    EventEmitter::OnStateChange.Add(&machine, &Machine::OnState);
    EventEmitter::OnStateChange.Add(&screen, &Screen::OnState);
    EventEmitter::OnSound.Add(&screen, &Screen::OnSound);
    EventEmitter::EmitStateChange(Types::State::Menu);
    EventEmitter::OnStateChange.Remove(&machine, &Machine::OnState);
    EventEmitter::OnStateChange.Remove(&screen, &Screen::OnState);
    EventEmitter::OnSound.Remove(&screen, &Screen::OnSound);

    // The sound raised by the machine is logged before "machine:done", so a nested raise is
    // complete when its Emit call returns. The screen hears of the state only afterwards, as it
    // was added second.
    EXPECT_EQ(log, (Strings{"machine:Menu", "screen:Click", "machine:done", "screen:Menu"}));
}

TEST_F(EventEmitterTest, RemovalTakesTheLastListenerEqualToTheOneGiven) {
    // Each value names an owner and method pair, or the free function. AFirst and ASecond share
    // the owner, AFirst and BFirst share the method, so either half of the identity can be tested
    // alone.
    enum class Who { AFirst, ASecond, BFirst, Free };
    struct Step {
        bool add;
        Who who;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Strings calls;  // of one raise afterwards
    };
    // Each case plays its steps on an empty list and then raises once. The order of the calls
    // tells which of two equals was removed: from a, b, a, taking the last leaves a, b, while
    // taking the first would leave b, a.
    const std::vector<Case> cases = {
        {"a newly named equal listener removes it",
         {{true, Who::AFirst}, {true, Who::BFirst}, {false, Who::AFirst}},
         {"b"}},
        {"the same method of another owner is another listener", {{true, Who::AFirst}, {false, Who::BFirst}}, {"a"}},
        {"another method of the same owner is another listener", {{true, Who::AFirst}, {false, Who::ASecond}}, {"a"}},
        {"added twice is called twice", {{true, Who::AFirst}, {true, Who::AFirst}}, {"a", "a"}},
        {"one removal of a listener added twice leaves one",
         {{true, Who::AFirst}, {true, Who::AFirst}, {false, Who::AFirst}},
         {"a"}},
        {"of two equal listeners the later one goes",
         {{true, Who::AFirst}, {true, Who::BFirst}, {true, Who::AFirst}, {false, Who::AFirst}},
         {"a", "b"}},
        {"removing what is not listed changes nothing",
         {{false, Who::AFirst}, {true, Who::BFirst}, {false, Who::AFirst}},
         {"b"}},
        {"a free function is removed by the same function",
         {{true, Who::Free}, {true, Who::AFirst}, {false, Who::Free}},
         {"a"}},
        {"emptied by removal is as never filled", {{true, Who::AFirst}, {false, Who::AFirst}}, {}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Strings log;
        g_freeLog = &log;
        Probe a{&log, "a"}, b{&log, "b"};
        // Names the listener afresh on each call, so a removal can match an earlier addition only
        // because owner and method are equal, not because a handle was kept.
        auto apply = [&](bool add, Who who) {
            auto& event = EventEmitter::OnInteractWithId;
            switch (who) {
                case Who::AFirst:
                    add ? event.Add(&a, &Probe::First) : event.Remove(&a, &Probe::First);
                    break;
                case Who::ASecond:
                    add ? event.Add(&a, &Probe::Second) : event.Remove(&a, &Probe::Second);
                    break;
                case Who::BFirst:
                    add ? event.Add(&b, &Probe::First) : event.Remove(&b, &Probe::First);
                    break;
                case Who::Free:
                    add ? event.Add(&FreeListener) : event.Remove(&FreeListener);
                    break;
            }
        };
        for (const Step& step : c.steps) apply(step.add, step.who);
        EventEmitter::EmitInteractWithId(7);
        EXPECT_EQ(log, c.calls);
        // A list that has been filled and emptied again must report no listeners, just like one
        // that was never used.
        EXPECT_EQ(EventEmitter::OnInteractWithId.HasListeners(), !c.calls.empty());

        // Undoes each addition once, even where the case has already removed it, and relies on
        // removing an unlisted listener doing nothing. After add a, add a, remove a, the first
        // pass here takes the remaining a and the second finds none.
        for (const Step& step : c.steps) {
            if (step.add) apply(false, step.who);
        }
        EXPECT_FALSE(EventEmitter::OnInteractWithId.HasListeners());
    }
    g_freeLog = nullptr;
}

TEST_F(EventEmitterTest, ListenersAddedOrRemovedDuringARaiseCountFromTheNextRaise) {
    Strings log;
    auto& event = EventEmitter::OnInteractWithId;
    Probe late{&log, "late"}, victim{&log, "victim"}, self{&log, "self"}, changer{&log, "changer"};
    // Changes the list in the middle of a raise: one listener that is still to come is removed and
    // a new one is added behind it.
    changer.then = [&] {
        event.Remove(&victim, &Probe::First);  // not yet reached by this raise
        event.Add(&late, &Probe::First);
        // Limits the change to the first raise. Otherwise the second raise would list "late"
        // again, and the single removal at the end would leave one copy behind.
        changer.then = nullptr;
    };
    // The probe removes itself while it is being called; the listener after it must not be skipped
    // because of that.
    self.then = [&] { event.Remove(&self, &Probe::First); };
    event.Add(&changer, &Probe::First);
    event.Add(&self, &Probe::First);
    event.Add(&victim, &Probe::First);

    EventEmitter::EmitInteractWithId(1);
    // The raise works on the listeners as they stood when it began: "victim" is still called
    // although it has been removed, and "late" is not called yet.
    EXPECT_EQ(log, (Strings{"changer", "self", "victim"}));
    log.clear();
    EventEmitter::EmitInteractWithId(2);
    // Now the changes count: "self" and "victim" are gone, and "late" runs in the place where it
    // was added, at the end.
    EXPECT_EQ(log, (Strings{"changer", "late"}));

    event.Remove(&changer, &Probe::First);
    event.Remove(&late, &Probe::First);
    EXPECT_FALSE(event.HasListeners());
}

TEST_F(EventEmitterTest, AFailingListenerEndsThatRaiseAndReachesTheRaiserWithTheListIntact) {
    Strings log;
    auto& event = EventEmitter::OnInteractWithId;
    bool fail = true;
    Probe first{&log, "first"}, thrower{&log, "thrower"}, last{&log, "last"};
    // The flag lets the same listed probe fail in one raise and succeed in the next, so the list
    // itself is not touched between the two.
    thrower.then = [&] {
        if (fail) throw std::runtime_error("listener failed");
    };
    event.Add(&first, &Probe::First);
    event.Add(&thrower, &Probe::First);
    event.Add(&last, &Probe::First);

    // The exception passes through Emit to the caller, and "last" is not called in this raise.
    EXPECT_THROW(EventEmitter::EmitInteractWithId(1), std::runtime_error);
    EXPECT_EQ(log, (Strings{"first", "thrower"}));
    fail = false;
    log.clear();
    // All three answer again, in the old order, so the failure has neither dropped a listener nor
    // left the event stuck in a raise.
    EventEmitter::EmitInteractWithId(2);
    EXPECT_EQ(log, (Strings{"first", "thrower", "last"}));

    event.Remove(&first, &Probe::First);
    event.Remove(&thrower, &Probe::First);
    event.Remove(&last, &Probe::First);
}

TEST_F(EventEmitterTest, OddlyNamedRaisersRaiseTheirEvents) {
    // Records the events by name, in the order raised. Several raisers and events are spelled
    // differently, such as EmitBpRoomIndexSet and OnBpRooomIndexSet, so the test ties each pair
    // together; changing one spelling means changing it here too.
    Testing::BusRecorder bus(EventEmitter::OnScoreSubmitStateChange, EventEmitter::OnWardrobeAlteredEnter,
                             EventEmitter::OnCoinUpdate, EventEmitter::OnRestrictInteract,
                             EventEmitter::OnTutorialStageComplete, EventEmitter::OnBpRooomIndexSet,
                             EventEmitter::OnBpItemUnlock, EventEmitter::OnRabubaUnlock, EventEmitter::OnBpIndexSet);
    // Null and empty payloads are enough, as only the event names are compared.
    EventEmitter::EmitScoreSubmitChange(Types::ScoreSubmitState::Success);
    EventEmitter::EmiWardrobeAlteredEnter(nullptr, nullptr);
    EventEmitter::EmitCoinsUpdate();
    EventEmitter::EmitRestricInteract(nullptr);
    EventEmitter::EmitTutorialStageCompleted();
    EventEmitter::EmitBpRoomIndexSet();
    EventEmitter::EmitBpItemUnlocked({});
    EventEmitter::EmitRabubaUnlocked();
    EventEmitter::EmitBpIndexSet();
    EXPECT_EQ(bus.Names(), (Strings{"OnScoreSubmitStateChange", "OnWardrobeAlteredEnter", "OnCoinUpdate",
                                    "OnRestrictInteract", "OnTutorialStageComplete", "OnBpRooomIndexSet",
                                    "OnBpItemUnlock", "OnRabubaUnlock", "OnBpIndexSet"}));
}

TEST_F(EventEmitterTest, PayloadsReachListenersInParameterOrder) {
    GameObject* rollie = GameObject::Create("Rollie");
    GameObject* wardrobe = GameObject::Create("Wardrobe");
    Testing::BusRecorder bus(EventEmitter::OnAttack, EventEmitter::OnEffect, EventEmitter::OnItemUse,
                             EventEmitter::OnWardrobeAlteredEnter, EventEmitter::OnTextureSaved,
                             EventEmitter::OnEyesUpdate, EventEmitter::OnCheckEffect, EventEmitter::OnBpItemUnlock);

    // Neighbouring arguments of the same type get different values, here 5, 7 and 1, so that a
    // swap would show in the text. The null before the wardrobe further down serves the same end.
    EventEmitter::EmitAttack(5, 7, Types::AttackType::Oil, 1);
    EventEmitter::EmitEffect(Types::Effect::AltDash, Vector3(1.5f, 0, -2), Vector2(1, 1));
    EventEmitter::EmitItemUse(Types::Items::HorseMilk, rollie);
    EventEmitter::EmiWardrobeAlteredEnter(nullptr, wardrobe);
    EventEmitter::EmitTextureSaved("gallery/Rollie.png");
    // The map is printed by key: -1 comes first in the expected text although it is given second.
    // The other key is an instance id known only at run time, so that line is put together from
    // the object.
    EventEmitter::EmitEyesUpdate(3, {{rollie->GetInstanceID(), true}, {-1, false}}, Types::AlteredName::Sam);
    EventEmitter::EmitCheckEffect(Types::CheckType::Bar, 2, false);
    EventEmitter::EmitBpItemUnlocked(
        {4, Types::BpType::Skin, Types::CharacterName::Ballie, Types::Skin::GlitterBallie, Types::BpMechanic::Vending});

    const std::string id = std::to_string(rollie->GetInstanceID());
    EXPECT_EQ(bus.Texts(), (Strings{
                               "OnAttack(5, 7, Oil, 1)",
                               "OnEffect(AltDash, (1.5, 0, -2), (1, 1))",
                               "OnItemUse(HorseMilk, Rollie)",
                               "OnWardrobeAlteredEnter(null, Wardrobe)",
                               "OnTextureSaved(gallery/Rollie.png)",
                               "OnEyesUpdate(3, {-1: false, " + id + ": true}, Sam)",
                               "OnCheckEffect(Bar, 2, false)",
                               "OnBpItemUnlock({4, Skin, Ballie, GlitterBallie, Vending})",
                           }));
}

TEST_F(EventEmitterTest, EachListenerGetsItsOwnCopyOfARecord) {
    struct Stand {
        std::vector<Types::BpItem>* seen;
        // Takes the record by value, notes it and then spoils it. If both listeners shared one
        // record, the second would note level 99 and type Mechanic.
        void OnUnlock(Types::BpItem item) {
            seen->push_back(item);
            item.Level = 99;
            item.Type = Types::BpType::Mechanic;
        }
    };
    std::vector<Types::BpItem> seen;
    Stand first{&seen}, second{&seen};
    EventEmitter::OnBpItemUnlock.Add(&first, &Stand::OnUnlock);
    EventEmitter::OnBpItemUnlock.Add(&second, &Stand::OnUnlock);
    const Types::BpItem item{3, Types::BpType::Character, Types::CharacterName::Razzy, {}, {}};
    EventEmitter::EmitBpItemUnlocked(item);
    EventEmitter::OnBpItemUnlock.Remove(&first, &Stand::OnUnlock);
    EventEmitter::OnBpItemUnlock.Remove(&second, &Stand::OnUnlock);

    // Both entries equal the record that was raised, so what the first listener wrote reached
    // neither the second listener nor the stored copies.
    EXPECT_EQ(seen, (std::vector<Types::BpItem>{item, item}));
}

TEST_F(EventEmitterTest, TheSightMapIsTheRaisersOwnForTheCall) {
    struct Seen {
        // Keeps the address and not the contents, because a copied map would compare equal but lie
        // elsewhere. Comparing it after the call is sound here, since the raiser's map is a local
        // that is still alive.
        const EventEmitter::TargetsMap* map = nullptr;
        void OnEyes(int, const EventEmitter::TargetsMap& targets, Types::AlteredName) { map = &targets; }
    } seen;
    EventEmitter::TargetsMap targets{{4, true}};
    EventEmitter::OnEyesUpdate.Add(&seen, &Seen::OnEyes);
    EventEmitter::EmitEyesUpdate(1, targets, Types::AlteredName::Eg);
    EventEmitter::OnEyesUpdate.Remove(&seen, &Seen::OnEyes);
    EXPECT_EQ(seen.map, &targets);
}

TEST_F(EventEmitterTest, TraceWritesOneLinePerRaiseOnlyWhileTheBusCategoryIsOn) {
    Strings lines;
    // Restores the trace settings in its destructor, so that a failed ASSERT, which leaves the
    // test early, cannot leave an output behind that writes to a dead vector. It is declared after
    // the lines it fills and so is destroyed before them.
    struct TraceCapture {
        explicit TraceCapture(Strings* lines) {
            Engine::Trace::SetOutput([lines](std::string_view line) { lines->emplace_back(line); });
        }
        ~TraceCapture() {
            Engine::Trace::DisableAll();
            Engine::Trace::SetOutput(nullptr);
        }
    } capture(&lines);
    EventEmitter::RegisterTrace();
    EXPECT_TRUE(Engine::Trace::IsRegistered("bus"));

    Engine::Trace::Enable("log");
    EventEmitter::EmitStateChange(Types::State::Menu);
    EXPECT_TRUE(lines.empty()) << "another category on says nothing of the bus";

    Engine::Trace::Enable("bus");
    // A lambda cannot be compared with another, so it is listed under an id made of an address and
    // a number, and the same id removes it later.
    auto redirect = Engine::ListenerId::Keyed(&lines, 1);
    EventEmitter::OnStateChange.Add(redirect, [](Types::State) { EventEmitter::EmitSound(Types::SClip::Snap); });
    GameObject* box = GameObject::Create("Box");
    // Gives two lines, OnStateChange first and OnSound second although the sound is raised inside
    // the first event: the line of an event is written before its listeners run.
    EventEmitter::EmitStateChange(Types::State::Lobby);
    EventEmitter::EmitEffect(Types::Effect::Dash, Vector3(1.5f, 0, -2), Vector2(1, 1));
    EventEmitter::EmitDespawn(box);
    EventEmitter::OnStateChange.Remove(redirect);

    const std::string boxId = std::to_string(box->GetInstanceID());
    // Holds the ends of four lines, not five: the two OnEffect literals have no comma between them
    // and join into one. A vector is spread over one key for each component, and an object gives
    // its instance id and its name.
    const Strings tails = {
        R"("cat":"bus","event":"OnStateChange","state":"Lobby","listeners":1})",
        R"("cat":"bus","event":"OnSound","value":"Snap","listeners":0})",
        R"("cat":"bus","event":"OnEffect","effect":"Dash","position.x":1.5,"position.y":0,"position.z":-2,)"
        R"("scale.x":1,"scale.y":1,"listeners":0})",
        R"("cat":"bus","event":"OnDespawn","value":)" + boxId + R"(,"value.name":"Box","listeners":0})",
    };
    // Has to stop the test on a mismatch, as the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(lines.size(), tails.size());
    for (size_t i = 0; i < tails.size(); ++i) {
        // Looks for the expected part anywhere in the line, which leaves the beginning of each
        // line unchecked.
        EXPECT_NE(lines[i].find(tails[i]), std::string::npos) << lines[i];
    }
}
