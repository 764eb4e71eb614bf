// Trigger volumes: enter once, stay every fixed step, exit when the overlap or either side ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/World.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using Testing::ContactRecorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::Journal;

namespace {

// Checks when trigger overlaps begin, last and end by moving, disabling or destroying objects and
// reading back what their callbacks reported. A ContactRecorder on an object writes entries of the
// form "Zone Enter Mover" into the shared journal, its own name first, so a pair recorded on both
// sides gives two entries per event. Reports are produced by fixed steps, so a test changes the
// scene, steps, compares the journal and clears it before the next phase. Expected lists are
// mostly exact and in order, which makes a repeated or stray report fail as surely as a lost one.
class TriggerContactsTest : public Testing::PhysicsFixture {
protected:
    // Recorders keep this object's address, so it has to live through a ResetEngine inside a test,
    // which can end open pairs and write their exits here.
    Journal journal;

    // A trigger box "Zone" at the origin and a small sphere "Mover" outside it, both recorded.
    void BuildZoneAndMover() {
        // The zone reaches 1 unit each way from the origin. It is created before the mover, and
        // the tests expect its entry ahead of the mover's for each event.
        zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
        zone->AddComponent<ContactRecorder>(&journal, "Zone");
        mover = GameObject::Create("Mover");
        mover->transform().SetPosition({-5, 0, 0});
        mover->AddComponent<SphereCollider>(0.25f);
        mover->AddComponent<ContactRecorder>(&journal, "Mover");
    }
    // The sphere then spans 0.25 to 0.75 along x, wholly inside the zone. The report comes with
    // the next fixed step.
    void MoveInside() { mover->transform().SetPosition({0.5f, 0, 0}); }

    // Both pointers belong to the current world. After a reset they are stale until
    // BuildZoneAndMover, or the test itself, assigns them again.
    GameObject* zone = nullptr;
    GameObject* mover = nullptr;
};

TEST_F(TriggerContactsTest, EnterOnceThenStayEveryStepThenExitReachBothObjects) {
    BuildZoneAndMover();
    // Two solid colliders overlapping report nothing.
    Box("Crate", {-5, 0, 0}, {0.5f, 0.5f, 0.5f})->AddComponent<ContactRecorder>(&journal, "Crate");
    // The crate sits right on the mover, and both have recorders, so an empty journal covers the
    // solid pair from both sides.
    FixedSteps(2);
    EXPECT_THAT(journal.entries, IsEmpty());

    MoveInside();
    FixedSteps(1);
    EXPECT_THAT(journal.entries, ElementsAre("Zone Enter Mover", "Mover Enter Zone"));
    journal.Clear();
    // Two steps give one Stay per side and step, four in all, with no second Enter.
    FixedSteps(2);
    EXPECT_THAT(journal.entries,
                ElementsAre("Zone Stay Mover", "Mover Stay Zone", "Zone Stay Mover", "Mover Stay Zone"));
    journal.Clear();
    mover->transform().SetPosition({5, 0, 0});
    FixedSteps(1);
    EXPECT_THAT(journal.entries, ElementsAre("Zone Exit Mover", "Mover Exit Zone"));
    journal.Clear();
    FixedSteps(2);
    EXPECT_THAT(journal.entries, IsEmpty());
}

// The broadphase forgets parted pairs a few a step; a character that jumps away (a respawn, a
// teleport) must still leave every zone it stood in at the next step.
TEST_F(TriggerContactsTest, AJumpAwayLeavesEveryZoneAtTheNextStepHoweverManyThereAre) {
    // The centres run from 0 to 0.39 and every zone reaches 1 unit each way, so all of them cover
    // x from -0.61 to 1. The mover at 0.2, half a unit wide, stands in all 40 together.
    constexpr int ZONES = 40;
    for (int i = 0; i < ZONES; ++i) Box("Zone" + std::to_string(i), {0.01f * i, 0, 0}, {2, 2, 2}, 0, true);
    mover = GameObject::Create("Mover");
    mover->transform().SetPosition({0.2f, 0, 0});
    mover->AddComponent<BoxCollider>(Vector3{0.5f, 1.8f, 0.5f});
    mover->AddComponent<ContactRecorder>(&journal, "Mover");
    // Out to one side, back in, then out to the other. The second exit therefore starts from pairs
    // made anew after the first one.
    for (const float x : {30.0f, 0.2f, -30.0f}) {
        SCOPED_TRACE(x);
        // Lets the pairs of the previous place settle, so that the counts below come from the
        // single step after the jump.
        FixedSteps(3);
        journal.Clear();
        mover->transform().SetPosition({x, 0, 0});
        FixedSteps(1);
        // Counts by prefix, since the zones differ in name and their order is not what is being
        // checked.
        const auto exits = std::count_if(journal.entries.begin(), journal.entries.end(),
                                         [](const std::string& e) { return e.find("Mover Exit") == 0; });
        const auto enters = std::count_if(journal.entries.begin(), journal.entries.end(),
                                          [](const std::string& e) { return e.find("Mover Enter") == 0; });
        // The comparison with 0.2f is exact because x is a copy of that same literal.
        EXPECT_EQ(x == 0.2f ? enters : exits, ZONES);
        // Back inside, the zones go on reporting Stay, so the check for silence applies only to
        // the two places outside.
        if (x == 0.2f) continue;
        journal.Clear();
        FixedSteps(3);
        EXPECT_THAT(journal.entries, IsEmpty()) << "nothing stays once it is left";
    }
}

TEST_F(TriggerContactsTest, EitherSideLeavingEndsThePairWithAnExitToBoth) {
    // One way of ending a pair: which side it acts on, how that side leaves and how it returns.
    // The steps below are shared by all rows, so a new way needs only a new row.
    struct Case {
        const char* name;
        bool zoneSide;
        std::function<void(GameObject*)> leave;
        std::function<void(GameObject*)> comeBack;  // empty for destruction
    };
    const Case cases[] = {
        {"disable the zone's collider", true, [](GameObject* g) { g->GetComponent<Collider>()->SetEnabled(false); },
         [](GameObject* g) { g->GetComponent<Collider>()->SetEnabled(true); }},
        {"disable the mover's collider", false, [](GameObject* g) { g->GetComponent<Collider>()->SetEnabled(false); },
         [](GameObject* g) { g->GetComponent<Collider>()->SetEnabled(true); }},
        {"deactivate the zone", true, [](GameObject* g) { g->SetActive(false); },
         [](GameObject* g) { g->SetActive(true); }},
        {"deactivate the mover", false, [](GameObject* g) { g->SetActive(false); },
         [](GameObject* g) { g->SetActive(true); }},
        {"destroy the zone", true, [](GameObject* g) { Destroy(g); }, nullptr},
        {"destroy the mover", false, [](GameObject* g) { Destroy(g); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        // Has to follow the reset: in the rows that come back the pair is still open at the end,
        // and the exits caused by tearing that world down would land in this row's entries.
        journal.Clear();
        BuildZoneAndMover();
        MoveInside();
        FixedSteps(1);
        journal.Clear();
        // Chosen after BuildZoneAndMover, which has just replaced the pointers of the previous
        // row.
        GameObject* side = c.zoneSide ? zone : mover;
        c.leave(side);
        FixedSteps(1);
        // A destroyed side still overlaps during the frame of the call; it leaves at the end of it.
        if (!c.comeBack) {
            // Two Stays come first, then two Exits. The size is asserted because the erase below
            // needs at least two entries to drop.
            ASSERT_EQ(journal.entries.size(), 4u);
            journal.entries.erase(journal.entries.begin(), journal.entries.begin() + 2);
        }
        EXPECT_THAT(journal.entries, ElementsAre("Zone Exit Mover", "Mover Exit Zone"));
        journal.Clear();
        FixedSteps(2);
        EXPECT_THAT(journal.entries, IsEmpty());
        // A returning side has to start over with Enter, which shows that the old pair was not
        // merely paused. A destroyed side has no comeBack, so its pointer is not used again.
        if (c.comeBack) {
            c.comeBack(side);
            FixedSteps(1);
            EXPECT_THAT(journal.entries, ElementsAre("Zone Enter Mover", "Mover Enter Zone"));
        }
    }
}

TEST_F(TriggerContactsTest, StaticPairsWhoseBoxesStillOverlapHearEveryMoveOfEitherSide) {
    // A ball sunk into the zone's corner, held by an object at its place: after each move the two
    // boxes around them still overlap, so the pair lives on and only comparing the shapes again
    // tells that the contact ended.
    using Move = void (*)(GameObject * zone, GameObject * ball);
    struct Case {
        const char* name;
        Move part;
        Move rejoin;
    };
    // The zone's corner is at (1, 1). From here it is 0.6 away on both axes, 0.849 in a straight
    // line, so a ball of radius 1 reaches it.
    static const Vector3 HELD{1.6f, 1.6f, 0};
    // Now the corner is 0.8 away on both axes, 1.131 in a straight line, beyond the radius. The
    // box around the ball still starts at 0.8, inside the zone's edge at 1.
    static const Vector3 CLEAR{1.8f, 1.8f, 0};
    // For the turned zone, 45 degrees put a flat face towards the ball at distance 1 from the
    // origin. The ball's centre is 2.263 out, leaving 1.263, more than its radius. The box around
    // the turned zone grows to 1.414, so it overlaps the ball's box even more than before.
    const Case cases[] = {
        {"the ball's transform", [](GameObject*, GameObject* b) { b->transform().SetPosition(CLEAR); },
         [](GameObject*, GameObject* b) { b->transform().SetPosition(HELD); }},
        {"the zone's transform",
         [](GameObject* z, GameObject*) {
             // Draws the zone's corner back to (0.8, 0.8), which leaves the same 1.131 to the ball
             // as moving the ball to CLEAR.
             z->transform().SetPosition({-0.2f, -0.2f, 0});
         },
         [](GameObject* z, GameObject*) {
             z->transform().SetPosition({0, 0, 0});
         }},
        {"the zone turned", [](GameObject* z, GameObject*) { z->transform().SetRotation(Quaternion::Euler(0, 0, 45)); },
         [](GameObject* z, GameObject*) { z->transform().SetRotation(Quaternion::Identity()); }},
        {"the ball's centre",
         [](GameObject*, GameObject* b) {
             // Shifts only the shape: the ball's transform stays put, yet its centre lands at
             // (1.8, 1.8).
             b->GetComponent<Collider>()->SetCenter({0.2f, 0.2f, 0});
         },
         [](GameObject*, GameObject* b) {
             b->GetComponent<Collider>()->SetCenter({0, 0, 0});
         }},
        {"the holder moved", [](GameObject*, GameObject* b) { b->transform().parent()->SetPosition(CLEAR); },
         [](GameObject*, GameObject* b) { b->transform().parent()->SetPosition(HELD); }},
        {"the holder shrunk",
         [](GameObject*, GameObject* b) {
             // The scale reaches the child's collider and cuts its radius from 1 to 0.5, short of
             // the 0.849 to the corner. The centre does not move.
             b->transform().parent()->SetLocalScale({.5f, .5f, .5f});
         },
         [](GameObject*, GameObject* b) {
             b->transform().parent()->SetLocalScale({1, 1, 1});
         }},
        {"the ball handed to a holder further out",
         [](GameObject*, GameObject* b) {
             GameObject* further = GameObject::Create("Further");
             further->transform().SetPosition(CLEAR);
             // Passing false keeps the ball's local place, which is zero, so it jumps to the new
             // holder's position instead of staying where it was in the world.
             b->transform().SetParent(&further->transform(), false);
         },
         // at the root its local place is the zone's middle
         [](GameObject*, GameObject* b) { b->transform().SetParent(nullptr, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        journal.Clear();
        GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
        zone->AddComponent<ContactRecorder>(&journal, "Zone");
        GameObject* holding = GameObject::Create("Holder");
        holding->transform().SetPosition(HELD);
        // Created as a child with no offset of its own, so it sits exactly at HELD and follows
        // whatever is done to the holder.
        GameObject* ball = GameObject::Create("Ball", &holding->transform());
        ball->AddComponent<SphereCollider>(1.0f);
        FixedSteps(3);
        // Only the zone has a recorder, hence one entry per event here rather than two.
        EXPECT_THAT(journal.entries, ElementsAre("Zone Enter Ball", "Zone Stay Ball", "Zone Stay Ball"));
        journal.Clear();
        c.part(zone, ball);
        // The second step shows that the exit comes once and that no Stay follows it.
        FixedSteps(2);
        EXPECT_THAT(journal.entries, ElementsAre("Zone Exit Ball"));
        journal.Clear();
        c.rejoin(zone, ball);
        FixedSteps(2);
        EXPECT_THAT(journal.entries, ElementsAre("Zone Enter Ball", "Zone Stay Ball"));
    }
}

TEST_F(TriggerContactsTest, CharacterControllerWalksIntoAndOutOfATaggedVolume) {
    Floor();
    GameObject* water = Box("Water", {0, 0.5f, 3}, {2, 1, 2}, 0, true);
    water->SetTag("Water");
    CharacterController* player = Walker("Player", {0, 0.08f, 0});
    std::vector<std::string> tags;
    // Records the other object's tag instead of a name. It overrides no stay callback, so the many
    // steps spent in the water leave no entries, and it holds only the address of the test's own
    // list.
    struct TagReader : Component {
        explicit TagReader(std::vector<std::string>* out) : out(out) {}
        void OnTriggerEnter(Collider& other) override { out->push_back("enter " + other.gameObject().tag()); }
        void OnTriggerExit(Collider& other) override { out->push_back("exit " + other.gameObject().tag()); }
        std::vector<std::string>* out;
    };
    player->gameObject().AddComponent<TagReader>(&tags);

    auto walk = [&](float dz, int steps) {
        for (int i = 0; i < steps; ++i) {
            // The downward part of each move keeps the walker pressed to the floor. One fixed step
            // per move lets contacts be checked at every 0.1 of the way, so the volume is not
            // jumped over.
            player->Move({0, -0.2f, dz});
            FixedSteps(1);
        }
    };
    walk(0.1f, 20);  // from z = 0 to z = 2: the capsule is inside the volume
    EXPECT_THAT(tags, ElementsAre("enter Water"));
    // The volume ends at z = 4, so the walk leaves it about halfway and goes on for a while
    // without a second exit.
    walk(0.1f, 40);  // on to z = 6, out beyond it
    EXPECT_THAT(tags, ElementsAre("enter Water", "exit Water"));
}

TEST_F(TriggerContactsTest, ACharactersOwnTriggerMovesWithItAndNeverReportsItsOwnCapsule) {
    Floor();
    Box("Machine", {0, 1, 3}, {1, 2, 1})->SetTag("Interactable");
    CharacterController* player = Walker("Player", {0, 0.08f, 0});
    // Sits on the same object as the controller, so the sphere and the capsule overlap from the
    // start. That is the pair that must stay silent.
    auto* reach = player->gameObject().AddComponent<SphereCollider>(1.2f);
    reach->SetIsTrigger(true);
    player->gameObject().AddComponent<ContactRecorder>(&journal, "Player");
    FixedSteps(2);
    EXPECT_THAT(journal.entries, ::testing::Each(::testing::EndsWith("Floor"))) << "its reach touches the floor";
    journal.Clear();

    // The reach (1.2 m) touches the machine's face (z = 2.5) from z = 1.3; the capsule does not.
    for (int i = 0; i < 14; ++i) {
        // Fourteen moves of 0.1 end at z = 1.4, where the reach extends to 2.6, just past the
        // machine's face.
        player->Move({0, -0.2f, 0.1f});
        FixedSteps(1);
    }
    // Looks for one entry among many, because the reach keeps touching the floor and reports that
    // too.
    EXPECT_THAT(journal.entries, ::testing::Contains("Player Enter Machine"));
    EXPECT_THAT(journal.entries, ::testing::Not(::testing::Contains(::testing::HasSubstr("Player Enter Player"))));
}

TEST_F(TriggerContactsTest, PairsReportInTheOrderTheyBegan) {
    GameObject* first = Box("First", {0, 0, 0}, {2, 2, 2}, 0, true);
    GameObject* second = Box("Second", {0, 0, 10}, {2, 2, 2}, 0, true);
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>(0.25f);
    ball->AddComponent<ContactRecorder>(&journal, "Ball");
    ball->transform().SetPosition({0, 0, 5});
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<SphereCollider>(0.25f);
    other->AddComponent<ContactRecorder>(&journal, "Other");
    other->transform().SetPosition({0, 0, 5});
    // Both balls wait midway between the zones, touching neither. The journal is not cleared
    // afterwards, so an early contact would show up in the first comparison.
    FixedSteps(1);

    // Two pairs beginning in one step go by the colliders' ids (creation order).
    other->transform().SetPosition({0, 0, 10});
    // Moved after the other ball although created before it, so the expected order cannot come
    // from the order of the moves.
    ball->transform().SetPosition({0, 0, 0});
    FixedSteps(1);
    EXPECT_THAT(journal.entries, ElementsAre("Ball Enter First", "Other Enter Second"));
    journal.Clear();
    // A pair that begins later comes after the ones already under way.
    second->transform().SetPosition({0, 0, 0});
    FixedSteps(1);
    // The zone jumps from one ball to the other, giving an end and a beginning in one step. The
    // exit keeps the place of its pair, second to begin, and the new pair comes last.
    EXPECT_THAT(journal.entries, ElementsAre("Ball Stay First", "Other Exit Second", "Ball Enter Second"));
    (void)first;
}

// A volume that puts whatever walks in back at the origin, as a reset volume does: the
// controller is switched off, moved and switched on again inside the enter callback.
class SendHome : public Component {
public:
    // Changes the contact world from inside its own report: switching the controller off ends the
    // very pair being announced. Other tags are ignored, and the object must carry a
    // CharacterController, since the result of the lookup is used unchecked.
    void OnTriggerEnter(Collider& other) override {
        if (!other.CompareTag("Reset")) return;
        auto* controller = GetComponent<CharacterController>();
        controller->SetEnabled(false);
        transform().SetPosition({0, 1.08f, 0});
        controller->SetEnabled(true);
    }
};

TEST_F(TriggerContactsTest, LeavingInsideACallbackExitsAfterThatRoundAndTheControllerCarriesOn) {
    Floor();
    GameObject* reset = Box("Reset", {0, 0.5f, 5}, {2, 1, 2}, 0, true);
    reset->SetTag("Reset");
    reset->AddComponent<ContactRecorder>(&journal, "Reset");
    // The volume covers z from 4 to 6, so the player starts inside it and the first step already
    // brings the Enter.
    CharacterController* player = Walker("Player", {0, 0.08f, 4.5f});
    player->gameObject().AddComponent<SendHome>();
    player->gameObject().AddComponent<ContactRecorder>(&journal, "Player");

    FixedSteps(1);
    // All four entries come from one step. The exits caused inside the callback wait until both
    // sides have had their Enter, so neither hears of an end before the beginning.
    EXPECT_THAT(journal.entries,
                ElementsAre("Reset Enter Player", "Player Enter Reset", "Reset Exit Player", "Player Exit Reset"));
    EXPECT_NEAR(player->transform().position().z, 0.0f, 1e-4f);
    journal.Clear();
    FixedSteps(2);
    EXPECT_THAT(journal.entries, IsEmpty());
    // Proves that the controller works after being switched off and on within the callback: it
    // finds the floor and moves by the 0.1 asked for.
    player->Move({0.1f, -0.2f, 0});
    EXPECT_TRUE(player->isGrounded());
    EXPECT_NEAR(player->transform().position().x, 0.1f, 1e-3f);
}

TEST_F(TriggerContactsTest, ResetInTheMiddleOfContactsLeavesAWorkingPhysicsWorld) {
    BuildZoneAndMover();
    MoveInside();
    FixedSteps(2);
    // Done while the pair is open, so whatever it leaves behind would meet the new objects below.
    // The clear has to follow it, as ending the pair may write exits.
    World::Current().Reset();
    journal.Clear();

    BuildZoneAndMover();
    MoveInside();
    FixedSteps(1);
    // Enter rather than Stay: nothing of the old pair was carried over to the new objects of the
    // same names.
    EXPECT_THAT(journal.entries, ElementsAre("Zone Enter Mover", "Mover Enter Zone"));
}

}  // namespace
