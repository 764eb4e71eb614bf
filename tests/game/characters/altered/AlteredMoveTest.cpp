// An altered character's bookkeeping and legs: its shared state and registration, the banana fall,
// wandering the least-visited points, obeying orders, Razzy's disguise, the speed formula, water and the
// dash, reset volumes and wardrobes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/characters/AlteredTraits/RazzyHideBehavior.h"
#include "game/characters/AlteredTraits/RazzyMoveBehavior.h"
#include "game/characters/AlteredTraits/ResetBehavior.h"
#include "game/characters/AlteredTraits/WardrobeBehavior.h"
#include "game/world/Pools/IItemsFactory.h"
#include "game/world/Pools/ItemsPool.h"
#include "game/world/RunItems/BananaPeel.h"
#include "tests/game/characters/altered/AlteredTestSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector3;
using MoveState = AlteredTraits::MoveBehavior::MoveState;
using Registries::AlteredRegistry;

namespace {

// Says which items were handed back.
class RecordingFactory : public Pools::IItemsFactory {
public:
    // Kept in the order of release, so back() is the latest peel handed in.
    std::vector<GameObject*> released;
    std::vector<Types::Items> GetItemsList() const override { return {Types::Items::Banana}; }
    // These tests put their own peels down and take nothing from the pool, so there is nothing to
    // give.
    GameObject* Get(Types::Items) override { return nullptr; }
    GameObject* Get(Types::Items, Vector3) override { return nullptr; }
    void Release(Types::Items item, GameObject* obj) override {
        if (item == Types::Items::Banana) released.push_back(obj);
    }
};

class AlteredMoveTest : public Testing::AlteredFixture {
public:
    // Positions as text can be held in a std::set, which needs an ordering, and a failed
    // comparison prints them readably.
    static std::string Key(Vector3 v) { return Testing::BusRecorder::ArgText(v); }
};

TEST_F(AlteredMoveTest, ANewStateIsIdleWithNoWarningAtTheOriginAndNotHiding) {
    GameObject* go = GameObject::Create("State");
    // The component stands alone on a bare object, so no other behavior can have written to it
    // before its defaults are read.
    auto* state = go->AddComponent<AlteredTraits::SpAlteredState>();
    EXPECT_EQ(state->GetAnimationAction(), Types::HumanoidAnimationAction::Idle);
    EXPECT_FALSE(state->GetHasWarningPosition());
    EXPECT_EQ(Key(state->GetWarningPosition()), Key(Vector3::Zero()));
    EXPECT_FALSE(state->GetIsHiding());
}

TEST_F(AlteredMoveTest, TheRegistryHoldsAnEnabledCharacterOnceAndOneEnabledBeforeItWakes) {
    Testing::Altered a = MakeAltered({0, 0, 0}, {}, false);
    // Each round must begin with one entry. An enabling that added the character twice, or a
    // disabling that left it listed, would show at the next check.
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(AlteredRegistry::Current()->MainList.size(), 1u);
        a.object->SetActive(false);
        EXPECT_TRUE(AlteredRegistry::Current()->MainList.empty());
        a.object->SetActive(true);
    }
    // A character of a scene whose registry wakes after it.
    registries->SetActive(false);
    // The old registry is destroyed and the static side reset before the character is made, so it
    // is enabled with no registry to hold it. The one added afterwards must still come to know it.
    Engine::Destroy(registries);
    Frames();
    Registries::AlteredRegistry::ResetForTests();
    Testing::Altered early = MakeAltered({1, 0, 0}, {}, false);
    GameObject* late = GameObject::Create("Late registries");
    late->AddComponent<AlteredRegistry>();
    EXPECT_TRUE(AlteredRegistry::Contains(early.object));
}

TEST_F(AlteredMoveTest, APeelFellsForFiveSecondsGoesBackToThePoolAndIsReportedATouchWhileDownRestarts) {
    // Created inactive and switched on only once the factory is set, so the pool has its factory
    // before it wakes.
    GameObject* pools = GameObject::Create("Pools", nullptr, false);
    auto* factory = pools->AddComponent<RecordingFactory>();
    pools->AddComponent<Pools::ItemsPool>()->ItemsFactory = factory;
    pools->SetActive(true);
    Testing::Altered a = MakeAltered({0, 0, 0}, {}, false);
    auto peel = [](Vector3 at) {
        // Built inactive for the same reason: the collider and the owner are in place before the
        // peel starts to work. The owner's 77 is the first argument looked for in the event.
        GameObject* go = GameObject::Create("Peel", nullptr, false);
        go->transform().SetPosition(at);
        auto* collider = go->AddComponent<Engine::BoxCollider>(Vector3(0.4f, 0.2f, 0.4f), Vector3(0, 0.1f, 0));
        collider->SetIsTrigger(true);
        go->AddComponent<RunItems::BananaPeel>()->OwnerId = 77;
        go->SetActive(true);
        return go;
    };
    Testing::BusRecorder bus(EventEmitter::OnBananaFall);
    // A peel is felt as the character's trigger first meets it, so each is armed away and then put down.
    auto armed = [&](Vector3 away) {
        GameObject* go = peel(away);
        // Waits out the arming at a distance. Put on the character before then, the peel would
        // first be met unarmed.
        Seconds(RunItems::BananaPeel::ARM_TIME + 0.1);
        go->transform().SetPosition({0, 0, 0});
        Frames(2);
        return go;
    };
    GameObject* first = armed({5, 0, 0});
    ASSERT_TRUE(a.fall->HasFallen);
    EXPECT_EQ(factory->released, std::vector<GameObject*>{first});
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnBananaFall(77, " + std::to_string(a.id()) + ")"});

    // The recording factory only notes a peel and does not put it away, so the test must take it
    // off the character before laying another.
    first->SetActive(false);
    Seconds(2.4);
    GameObject* second = armed({-5, 0, 0});
    EXPECT_EQ(factory->released.back(), second);
    // More than 6.9 s have passed since the first peel by now, so only the second can be keeping
    // it down. Its own five seconds end within the next 0.6.
    Seconds(4.5);
    EXPECT_TRUE(a.fall->HasFallen) << "the second peel started the five seconds again";
    Seconds(0.6);
    EXPECT_FALSE(a.fall->HasFallen);

    // Switched off (as in a flight), a peel does nothing.
    second->SetActive(false);
    // The peel laid next is armed and placed like the others, so the switch is the only
    // difference.
    a.fall->Toggle(false);
    armed({5, 0, 5});
    EXPECT_FALSE(a.fall->HasFallen);
}

TEST_F(AlteredMoveTest, ItVisitsEveryPointOnceBeforeAnyTwiceAndNewPointsStartTheCountAgain) {
    BuildGround();
    const std::vector<Vector3> corners{{4, 0, 4}, {-4, 0, 4}, {4, 0, -4}, {-4, 0, -4}};
    for (Vector3 at : corners) WalkPoint(at);
    // Fast, so that eight visits fit within the 2000 frames allowed below.
    Testing::Altered a = MakeAltered({0, 0, 0}, [](Testing::Altered& x) { x.speed->BaseSpeed = 20; });
    std::vector<std::string> visits;
    Vector3 last = a.move->Destination();
    for (int i = 0; i < 2000 && visits.size() < 8; ++i) {
        Frames();
        // A choice is seen only as a change of destination, so the same point chosen twice running
        // would be noted once. Key makes the comparison on the text of the positions.
        if (Key(a.move->Destination()) != Key(last)) {
            last = a.move->Destination();
            visits.push_back(Key(last));
        }
    }
    ASSERT_EQ(visits.size(), 8u);
    std::set<std::string> all;
    for (Vector3 at : corners) all.insert(Key(at));
    // Four points and eight visits split into two rounds. Comparing sets leaves the order within a
    // round free but lets no point be missing or repeated.
    EXPECT_EQ(std::set<std::string>(visits.begin(), visits.begin() + 4), all) << "each point once first";
    EXPECT_EQ(std::set<std::string>(visits.begin() + 4, visits.end()), all) << "then each once more";

    // Registered while the character is already walking. Had the old counts been carried over,
    // they would still add up to the visits made so far.
    WalkPoint({0, 0, 6});
    Frames();
    const std::vector<int>& counts = a.move->VisitCounts();
    ASSERT_EQ(counts.size(), 5u);
    int total = 0;
    for (int c : counts) total += c;
    EXPECT_LE(total, 1) << "a new point starts every count at zero (the next choice may count one)";
}

TEST_F(AlteredMoveTest, WithNoWalkPointsItStaysWhereItStands) {
    BuildGround();
    // At five units a second, three seconds are ample to cover the 7 units to the world origin, so
    // a character heading there would be far from its place by the check.
    Testing::Altered a = MakeAltered({5, 0, 5}, [](Testing::Altered& x) { x.speed->BaseSpeed = 5; });
    Seconds(3);
    Vector3 at = a.object->transform().position();
    // Height is left out of the distance, since only movement over the ground matters here.
    at.y = 0;
    EXPECT_LT(Vector3::Distance(at, {5, 0, 5}), 0.05f)
        << "with nowhere to wander it must not head for the world origin";
    EXPECT_EQ(a.move->State(), MoveState::None);
}

TEST_F(AlteredMoveTest, AnOrderRepathsOnTheNextTickAndOnceReachedAWanderChoiceFollows) {
    BuildGround();
    // The only walk point, so every free choice of destination is known beforehand.
    WalkPoint({10, 0, 10});
    Testing::Altered a = MakeAltered({0, 0, 0}, [](Testing::Altered& x) { x.speed->BaseSpeed = 4; });
    // The state moves on by one a tick: the first asks for the path and the second sets off on it.
    Frames();
    EXPECT_EQ(a.move->State(), MoveState::PathPending);
    Frames();
    EXPECT_EQ(a.move->State(), MoveState::Walk);
    ASSERT_EQ(Key(a.agent->destination()), Key({10, 0, 10}));

    // An order puts the state back to None and leaves the agent's path alone for the moment; the
    // next tick sees None and makes the new path. The check on the agent therefore has to wait a
    // frame.
    a.move->SetDestination({-3, 0, 0});
    EXPECT_EQ(a.move->State(), MoveState::None);
    Frames();
    EXPECT_EQ(Key(a.agent->destination()), Key({-3, 0, 0})) << "re-pathed on the next tick";
    // DestinationSet stays true while the order is being carried out and drops on arrival, which
    // hands the choice of destination back to the wandering.
    for (int i = 0; i < 400 && a.move->DestinationSet(); ++i) Frames();
    EXPECT_FALSE(a.move->DestinationSet());
    EXPECT_LT(Vector3::Distance(a.object->transform().position(), {-3, 0, 0}), 0.5f);
    Frames(2);
    EXPECT_EQ(Key(a.agent->destination()), Key({10, 0, 10})) << "wandering again";

    // The attacks' pause stops the agent and lets it go.
    a.move->ToggleAgent(false);
    EXPECT_TRUE(a.agent->isStopped());
    a.move->ToggleAgent(true);
    EXPECT_FALSE(a.agent->isStopped());
    // Fallen, it stands still.
    a.fall->ExecuteAction(AlteredTraits::FallBehavior::GET_UP);
    Frames();
    EXPECT_EQ(a.agent->speed(), 0.0f);
}

TEST_F(AlteredMoveTest, RazzyHidesAtAnEmptyBoxPointForHalfAMinuteAndAnOrderEndsItAtOnce) {
    BuildGround();
    GameObject* point = GameObject::Create("BoxPoint");
    point->transform().SetPosition({3, 0, 0});
    Registries::ItemBoxPointRegistry::Add(point);
    AlteredTraits::RazzyMoveBehavior* razzy = nullptr;
    AlteredTraits::RazzyHideBehavior* view = nullptr;
    GameObject* body = nullptr;
    GameObject* disguise = nullptr;
    Testing::Altered a = MakeAltered({0, 0, 0}, [&](Testing::Altered& x) {
        // Razzy's movement in place of the plain one.
        Engine::Destroy(x.move);
        // The plain movement is destroyed above, so whatever held it has to be pointed at this
        // one: the search, the attack, the warning and the runner's list. The handle a.move is not
        // replaced, which is why the rest of the test goes through razzy.
        razzy = x.object->AddComponent<AlteredTraits::RazzyMoveBehavior>();
        razzy->Agent = x.agent;
        razzy->SpeedBehavior = x.speed;
        razzy->FallBehavior = x.fall;
        razzy->SearchBehavior = x.search;
        view = x.object->AddComponent<AlteredTraits::RazzyHideBehavior>();
        view->State = x.state;
        body = GameObject::Create("Body", &x.object->transform());
        disguise = GameObject::Create("Disguise", &x.object->transform());
        // The two forms start opposite to the hidden state, so the swap below is seen on both of
        // them.
        disguise->SetActive(false);
        view->VisibleForm = body;
        view->HiddenForm = disguise;
        razzy->HideBehavior = view;
        x.search->MoveBehavior = razzy;
        x.attack->MoveBehavior = razzy;
        x.warning->MoveBehavior = razzy;
        x.runner->Behaviors = {x.search, razzy, x.attack, x.dash, x.fall, x.warning, x.animate};
        x.speed->BaseSpeed = 4;
    });
    // Walks until he hides, with a limit on the frames so that a character that never hides fails
    // at the next line.
    for (int i = 0; i < 300 && razzy->State() != MoveState::Hiding; ++i) Frames();
    ASSERT_EQ(razzy->State(), MoveState::Hiding);
    EXPECT_TRUE(a.state->GetIsHiding());
    EXPECT_TRUE(razzy->IsSilent());
    // While hidden he sees only as far as one unit, through a range set over the search's own.
    // Leaving the hiding place must clear it again, as is checked each time he comes out.
    EXPECT_TRUE(a.search->CustomRangeSet());
    EXPECT_FLOAT_EQ(a.search->Range(), 1.0f);
    // The movement sets the hiding flag on the shared state and the view swaps the bodies from
    // that flag, so a frame is run before the bodies are looked at.
    Frames();
    EXPECT_TRUE(disguise->activeSelf());
    EXPECT_FALSE(body->activeSelf());

    Seconds(29.5);
    EXPECT_EQ(razzy->State(), MoveState::Hiding);
    // The one point is where he stands, so he hides there again as soon as he has walked on.
    bool walkedOn = false;
    // Looked at on every frame, because he may hide at the same point again soon after. A single
    // look later on could find him hidden and miss that he had left.
    for (int i = 0; i < 30 && !walkedOn; ++i) {
        Frames();
        walkedOn = razzy->State() != MoveState::Hiding;
        if (walkedOn) {
            EXPECT_FALSE(a.state->GetIsHiding());
            EXPECT_FALSE(a.search->CustomRangeSet());
        }
    }
    EXPECT_TRUE(walkedOn) << "thirty seconds and he walks on";

    // Hidden again, then a warning: the disguise ends on the tick the order is carried out.
    for (int i = 0; i < 600 && razzy->State() != MoveState::Hiding; ++i) Frames();
    ASSERT_EQ(razzy->State(), MoveState::Hiding);
    // The warning reaches the movement through the warning behavior and becomes an order. The
    // first tick ends the hiding, and by the second the agent has the new place. The body is
    // looked at after a third.
    EventEmitter::EmitWarning({-5, 0, 0});
    Frames();
    EXPECT_FALSE(a.state->GetIsHiding());
    EXPECT_FALSE(a.search->CustomRangeSet());
    Frames();
    EXPECT_EQ(Key(a.agent->destination()), Key({-5, 0, 0}));
    Frames();
    EXPECT_TRUE(body->activeSelf());

    // Arriving at a point where a box stands, he walks on at once.
    GameObject* box = GameObject::Create("Box");
    box->SetTag("Interactable");
    box->transform().SetPosition({3, 0, 0});
    // Three units wide around the point, so it is met before he stands on the point itself.
    box->AddComponent<Engine::BoxCollider>(Vector3(3, 2, 3))->SetIsTrigger(true);
    razzy->SetDestination({3, 0, 0});
    for (int i = 0; i < 600 && razzy->DestinationSet(); ++i) Frames();
    // Checked after every frame and not just at the end, since even a brief spell of hiding would
    // be wrong here.
    for (int i = 0; i < 200; ++i) {
        Frames();
        ASSERT_NE(razzy->State(), MoveState::Hiding) << "a box stands at the point";
    }
}

TEST_F(AlteredMoveTest, TheSpeedFormula) {
    Testing::Altered a = MakeAltered({0, 0, 0}, {}, false);
    struct Case {
        const char* what;
        int room;
        int cards;
        bool cardsSpeedup;
        bool speedup;
        bool water;
        float dashLeft;
        int sessions;
        float initial;
        float modifier;
    };
    // RoomIndex 3 takes a base of 2 to 2.3, and two cards take it on to 2.5 when they count. Water
    // halves the modifier, and the first run halves it again to 0.25. A dash adds up to 7,
    // shrinking with the time left: at 0.05 of 0.1 s it is 1 + 7 * 0.5 = 4.5.
    const Case cases[] = {
        {"the first floor", 0, 0, false, true, false, 0, 3, 2.0f, 1.0f},
        {"floor 3 with two cards", 3, 2, true, true, false, 0, 3, 2.5f, 1.0f},
        {"cards not counted without the switch", 3, 2, false, true, false, 0, 3, 2.3f, 1.0f},
        {"no speed-up per floor", 3, 0, false, false, false, 0, 3, 2.0f, 1.0f},
        {"in water", 0, 0, false, true, true, 0, 3, 2.0f, 0.5f},
        {"in water on the first run", 0, 0, false, true, true, 0, 1, 2.0f, 0.25f},
        {"a dash at its start", 0, 0, false, true, false, 0.1f, 3, 2.0f, 8.0f},
        {"a dash half over", 0, 0, false, true, false, 0.05f, 3, 2.0f, 4.5f},
    };
    for (const Case& c : cases) {
        game->RoomIndex = c.room;
        // Replaces the whole stack, so cards from the row before are not counted again.
        game->StackCards.assign(static_cast<size_t>(c.cards), Types::Cards::AlteredSpeedPlus);
        game->SetSpSessionsCount(c.sessions);
        a.speed->BaseSpeed = 2;
        a.speed->CardsSpeedup = c.cardsSpeedup;
        a.speed->SpeedupEnabled = c.speedup;
        a.speed->InWater = c.water;
        a.dash->AccelerationTime = c.dashLeft;
        // Read directly with no frame run, because a tick would use up the dash time that the row
        // has just set.
        EXPECT_NEAR(a.speed->GetInitialSpeed(), c.initial, 1e-5f) << c.what;
        EXPECT_NEAR(a.speed->GetSpeedModifier(), c.modifier, 1e-5f) << c.what;
    }
}

// Water volumes overlap where pools meet: wading out of one into the next keeps it wet.
TEST_F(AlteredMoveTest, WaterVolumesAreCountedSoLeavingOneOfTwoOverlappingPoolsKeepsItWet) {
    Testing::Altered a = MakeAltered({0, 0, 0}, {}, false);
    a.runner->Behaviors.clear();
    auto pool = [](Vector3 center, float side) {
        GameObject* water = Wall(center, {side, 2, side});
        water->SetTag("Water");
        water->GetComponent<Engine::BoxCollider>()->SetIsTrigger(true);
        return water;
    };
    // The small pool spans x from -1 to 1 and the large one from 0 to 6. At 0.5 the character
    // stands in both, and at 2.5 in the large one alone. A plain wet flag, cleared on leaving any
    // pool, would wrongly dry it there.
    pool({0, 0.5f, 0}, 2);
    pool({3, 0.5f, 0}, 6);
    // The rows are the steps of one walk and depend on their order, for the count of pools carries
    // over from each to the next. The last one enters a single pool after a dry step, to show that
    // the count came back to zero.
    const struct {
        const char* where;
        Vector3 at;
        bool wet;
    } walk[] = {
        {"in both pools", {0, 0, 0}, true},
        {"out of the small pool, still in the large", {2.5f, 0, 0}, true},
        {"back in both", {0.5f, 0, 0}, true},
        {"out of the small pool again", {2.5f, 0, 0}, true},
        {"out of the large one too", {10, 0, 0}, false},
        {"into the large one alone", {4, 0, 0}, true},
    };
    for (const auto& step : walk) {
        a.object->transform().SetPosition(step.at);
        // Moved at a stroke and not walked, so the frames after it are what let the triggers
        // notice the change.
        Frames(2);
        EXPECT_EQ(a.speed->InWater, step.wet) << step.where;
        EXPECT_FLOAT_EQ(a.speed->GetSpeedModifier(), step.wet ? 0.5f : 1.0f) << step.where;
    }
}

TEST_F(AlteredMoveTest, ADashNeedsAPlayerSeenWithinTwoAndCannotRecurWithinTenSeconds) {
    Testing::Altered a = MakeAltered({0, 0, 0}, {}, false);
    // Keeps the search from writing over the distances set by hand. No frames are run either, so
    // the dash knows only the time passed to RunnerUpdate.
    a.search->SetEnabled(false);
    Testing::BusRecorder bus(EventEmitter::OnEffect);
    a.search->Distance = 2.5f;
    a.dash->RunnerUpdate(0.02f);
    EXPECT_TRUE(bus.Entries().empty());
    // Two units exactly is still in range.
    a.search->Distance = 2.0f;
    a.dash->RunnerUpdate(0.02f);
    ASSERT_EQ(bus.Entries().size(), 1u);
    EXPECT_EQ(bus.Entries()[0].args[0], "AltDash");
    EXPECT_NEAR(a.speed->GetSpeedModifier(), 8.0f, 1e-5f);
    // Five steps of 0.02 s are the whole 0.1 s of a dash, and the modifier is back to 1.
    for (int i = 0; i < 5; ++i) a.dash->RunnerUpdate(0.02f);
    EXPECT_NEAR(a.speed->GetSpeedModifier(), 1.0f, 1e-5f) << "none after 0.1 s";
    // The player stays in range all along, so only the cooldown can hold the next dash back. These
    // bring the time since the first to 495 * 0.02 = 9.9 s, and the ten steps after them to 10.1
    // s.
    for (int i = 0; i < 490; ++i) a.dash->RunnerUpdate(0.02f);
    EXPECT_EQ(bus.Entries().size(), 1u) << "not within ten seconds";
    for (int i = 0; i < 10; ++i) a.dash->RunnerUpdate(0.02f);
    EXPECT_EQ(bus.Entries().size(), 2u);
}

// A reset volume puts the character back at the registered spawn point nearest the world origin (the
// first listed on a tie), facing the world's forward axis, and its agent walks on from there.
TEST_F(AlteredMoveTest, AResetVolumeSendsItToTheSpawnPointNearestTheOrigin) {
    BuildGround();
    struct Case {
        const char* what;
        const char* tag;
        std::vector<Vector3> points;
        bool moves;
        Vector3 to;
    };
    const Vector3 at{6, 0, 6};
    // In the first two rows the point nearest the character at (6, 0, 6) is not the one nearest
    // the origin: (9, 0, 9) is closer to it than (3, 0, 0), and (5, 0, 5) closer than the three
    // points two units out. Measuring from the character would therefore pick the wrong one.
    const Case cases[] = {
        {"the nearest of three", "Reset", {{9, 0, 9}, {3, 0, 0}, {-4, 0, -4}}, true, {3, 0, 0}},
        {"the first of two as near", "Reset", {{5, 0, 5}, {0, 0, -2}, {2, 0, 0}, {-2, 0, 0}}, true, {0, 0, -2}},
        {"a volume of another kind", "Water", {{3, 0, 0}}, false, at},
        {"no spawn point registered", "Reset", {}, false, at},
    };
    for (const Case& c : cases) {
        std::vector<GameObject*> points;
        for (const Vector3& p : c.points) {
            points.push_back(GameObject::Create("SpawnPoint"));
            points.back()->transform().SetPosition(p);
            Registries::SpawnPointsRegistry::Add(points.back());
        }
        Testing::Altered a = MakeAltered(at, [](Testing::Altered& x) {
            x.object->AddComponent<AlteredTraits::ResetBehavior>()->Agent = x.agent;
            // Turned well away from the forward axis beforehand, so facing along it afterwards
            // must be the reset's doing.
            x.object->transform().SetRotation(Engine::Quaternion::Euler(0, 120, 0));
        });
        // The character settles before the volume appears around it, so the touch happens with
        // everything in place.
        Frames(2);
        GameObject* volume = Wall(at + Vector3(0, 0.5f, 0), {2, 2, 2});
        volume->SetTag(c.tag);
        volume->GetComponent<Engine::BoxCollider>()->SetIsTrigger(true);
        Frames(2);
        const Vector3 now = a.object->transform().position();
        EXPECT_LT(Vector3::Distance(Vector3(now.x, 0, now.z), c.to), 0.2f)
            << c.what << ": at " << Testing::BusRecorder::ArgText(now);
        if (c.moves) {
            EXPECT_GT(Vector3::Dot(a.object->transform().forward(), Vector3::Forward()), 0.99f) << c.what;
            EXPECT_TRUE(a.agent->enabled()) << c.what << ": the agent walks on";
        }
        // The volume, the character and the points all go before the next row. A spawn point left
        // in the registry would take part in that row's choice, and the last row needs the
        // registry to be empty.
        volume->SetActive(false);
        Engine::Destroy(volume);
        a.object->SetActive(false);
        Engine::Destroy(a.object);
        for (GameObject* point : points) Registries::SpawnPointsRegistry::Remove(point), Engine::Destroy(point);
        Frames();
    }
}

// Touching a wardrobe, the character slips in now and then: never on the first two floors or while it
// sees a player, at the authored chance otherwise, and not again until its delay has run out.
TEST_F(AlteredMoveTest, AWardrobeIsEnteredFromTheThirdFloorOnAtItsChanceWhileUnseenAndNotTwiceWithinItsDelay) {
    Testing::Altered a = MakeAltered({0, 0, 0}, {}, false);
    a.runner->Behaviors.clear();
    auto* wardrobe = a.object->AddComponent<AlteredTraits::WardrobeBehavior>();
    wardrobe->SearchBehavior = a.search;
    // A fixed seed makes the one-in-four row give the same count on each run.
    wardrobe->SeedRandom(11);
    GameObject* closet = GameObject::Create("Wardrobe");
    closet->transform().SetPosition({0, 0.5f, 0});
    closet->SetTag("Wardrobe");
    closet->AddComponent<Engine::BoxCollider>(Vector3(1, 2, 1))->SetIsTrigger(true);
    Testing::BusRecorder bus(EventEmitter::OnWardrobeAlteredEnter);
    // Steps out and back in `times` times; how many of those entries took it in. Unless `delayed`, each
    // entry comes as if the last one's delay had run out.
    auto touches = [&](int times, bool delayed = true) {
        // Cleared at the start and not at the end, so the entries of the latest call can still be
        // read after it returns.
        bus.Clear();
        for (int i = 0; i < times; ++i) {
            // Lifting the delay before each entry leaves the chance, the floor and the sight as
            // the only things that decide it.
            if (!delayed) wardrobe->IsDelayed = false;
            // Each touch is a step out and a step back in, with a frame after each, so a call
            // takes two frames per touch.
            a.object->transform().SetPosition({5, 0, 0});
            Frames();
            a.object->transform().SetPosition({0, 0, 0});
            Frames();
        }
        return static_cast<int>(bus.Entries().size());
    };

    struct Case {
        const char* what;
        int room;
        bool seen;
        float chance;
        bool delayed;
        int touches;
        int low, high;  // entries expected
    };
    // RoomIndex counts from zero, so 2 is the third floor. For one in four, 400 touches give 100
    // entries on average with a spread of about 9, so the bounds of 70 and 130 lie well over three
    // spreads away.
    const Case cases[] = {
        {"the first floor", 0, false, 1, false, 20, 0, 0},
        {"the second floor", 1, false, 1, false, 20, 0, 0},
        {"a player in sight", 2, true, 1, false, 20, 0, 0},
        {"always, at a sure chance", 2, false, 1, false, 20, 20, 20},
        {"never, at no chance", 2, false, 0, false, 20, 0, 0},
        {"about one in four", 5, false, 0.25f, false, 400, 70, 130},
        {"once within its delay", 2, false, 1, true, 20, 1, 1},
    };
    for (const Case& c : cases) {
        game->RoomIndex = c.room;
        a.search->SeePlayer = c.seen;
        wardrobe->Chance = c.chance;
        // Cleared for every row, since an entry in the row before may have left the delay running.
        wardrobe->IsDelayed = false;
        const int entered = touches(c.touches, c.delayed);
        EXPECT_GE(entered, c.low) << c.what;
        EXPECT_LE(entered, c.high) << c.what;
    }
    // Still holds what the last row recorded, its single entry, with the character and the closet
    // named in that order.
    ASSERT_EQ(bus.Texts(), std::vector<std::string>{"OnWardrobeAlteredEnter(Altered, Wardrobe)"});
    EXPECT_TRUE(wardrobe->IsDelayed);
    // The last row's 20 touches took two frames each, and the delay was already running for nearly
    // all of them. That time is taken off, so the wait comes to about 10.1 s from the entry.
    Seconds(10.1 - 20 * 2 * STEP);
    EXPECT_FALSE(wardrobe->IsDelayed) << "the delay runs out";
    // Chance and floor are still those of the last row, where entry is sure, so with the delay
    // over a single touch is enough.
    EXPECT_EQ(touches(1), 1);
}

}  // namespace
