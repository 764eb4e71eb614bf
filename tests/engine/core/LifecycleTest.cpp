// Callback order, activation, destruction and weak handles of the object world.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>

#include "tests/support/EngineFixture.h"

using namespace Engine;
using ::testing::ElementsAre;
using Testing::Journal;

namespace {

// The one sequence all callbacks write to, which makes order between components and objects
// visible. Tests clear it again after their set-up so that an expectation covers just the steps
// that follow.
Journal journal;

// Overrides the callbacks to write "<callback>:<label>" and do nothing else, so a missing, extra
// or misplaced call shows up as a difference in the journal. The label tells instances of the type
// apart.
class Recorder : public Component {
public:
    explicit Recorder(std::string label) : _label(std::move(label)) {}

protected:
    void Awake() override { journal.Add("Awake:" + _label); }
    void OnEnable() override { journal.Add("OnEnable:" + _label); }
    void Start() override { journal.Add("Start:" + _label); }
    void FixedUpdate() override { journal.Add("FixedUpdate:" + _label); }
    void Update() override { journal.Add("Update:" + _label); }
    void LateUpdate() override { journal.Add("LateUpdate:" + _label); }
    void OnDisable() override { journal.Add("OnDisable:" + _label); }
    void OnDestroy() override { journal.Add("OnDestroy:" + _label); }

private:
    std::string _label;
};

// Takes part in the Update walk alone, so mixing it with Recorders checks that each callback keeps
// its own order of components.
class UpdateOnly : public Component {
public:
    explicit UpdateOnly(std::string label) : _label(std::move(label)) {}

protected:
    void Update() override { journal.Add("Update:" + _label); }

private:
    std::string _label;
};

// Has its callbacks only through its base class.
class InheritsRecorder : public Recorder {
public:
    using Recorder::Recorder;
};

// Placed between recording components to check that one without callbacks does not upset the order
// of its neighbours.
class Idle : public Component {};
// Final types are matched by their exact type; these sit either side of that.
class Sealed final : public Component {};
// Final, yet derived from Recorder: a lookup by its own type can compare exact types, but a lookup
// by Recorder must still find it.
class SealedRecorder final : public Recorder {
public:
    using Recorder::Recorder;
};

class LifecycleTest : public Testing::EngineFixture {
protected:
    // The journal is cleared after the base set-up, so lines written by callbacks during that
    // set-up do not reach the test.
    void SetUp() override {
        EngineFixture::SetUp();
        journal.Clear();
    }
};

}  // namespace

// On an active object, AddComponent itself runs Awake and OnEnable before it returns. Start waits
// for the next frame, where it comes ahead of the first fixed step.
TEST_F(LifecycleTest, FirstFrameRunsStartBeforeFixedUpdateThenUpdateThenLateUpdate) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>("a");
    EXPECT_THAT(journal.entries, ElementsAre("Awake:a", "OnEnable:a"));
    journal.Clear();
    Step(1, 0.02);  // exactly one fixed step
    EXPECT_THAT(journal.entries, ElementsAre("Start:a", "FixedUpdate:a", "Update:a", "LateUpdate:a"));
}

// A frame finishes one callback for all components before it begins the next. Toggling a and then
// u moves each to the end, so the order a, u, i becomes i, a, u. Start is not repeated, because it
// runs once per component and not once per enabling.
TEST_F(LifecycleTest, EachFrameCallbackReachesItsComponentsInTheOrderTheyWereEnabled) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Idle>();
    auto* a = go->AddComponent<Recorder>("a");
    go->AddComponent<Idle>();
    auto* u = go->AddComponent<UpdateOnly>("u");
    go->AddComponent<InheritsRecorder>("i");
    journal.Clear();
    Step(1, 0.02);
    EXPECT_THAT(journal.entries, ElementsAre("Start:a", "Start:i", "FixedUpdate:a", "FixedUpdate:i", "Update:a",
                                             "Update:u", "Update:i", "LateUpdate:a", "LateUpdate:i"));
    journal.Clear();
    a->SetEnabled(false);
    a->SetEnabled(true);
    u->SetEnabled(false);
    u->SetEnabled(true);
    Step(1, 0.02);
    EXPECT_THAT(journal.entries, ElementsAre("OnDisable:a", "OnEnable:a", "FixedUpdate:i", "FixedUpdate:a", "Update:i",
                                             "Update:a", "Update:u", "LateUpdate:i", "LateUpdate:a"))
        << "a re-enabled component is called after those enabled before it";
}

// The components are enabled in the order spawner, victim, b. While the spawner updates, it adds
// "late" behind b and disables the victim, so the same walk skips the victim, still reaches b and
// leaves out "late". The list of components therefore changes while it is being walked, and no
// entry may be lost or called twice.
TEST_F(LifecycleTest, ComponentsEnabledOrDisabledDuringAnUpdateTakeEffectInThatWalk) {
    struct Spawner : Component {
        Recorder* victim = nullptr;
        void Update() override {
            journal.Add("Update:spawner");
            if (victim) {
                gameObject().AddComponent<Recorder>("late");
                victim->SetEnabled(false);
                // Makes the spawner act once; otherwise the second frame would add another "late"
                // and spoil the expected order.
                victim = nullptr;
            }
        }
    };
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Idle>();
    auto* spawner = go->AddComponent<Spawner>();
    go->AddComponent<Idle>();
    spawner->victim = go->AddComponent<Recorder>("victim");
    go->AddComponent<Recorder>("b");
    journal.Clear();
    // A frame of zero length adds no time for fixed steps, so no FixedUpdate lines appear.
    Step(1, 0.0);
    EXPECT_THAT(journal.entries, ElementsAre("Start:victim", "Start:b", "Update:spawner", "Awake:late", "OnEnable:late",
                                             "OnDisable:victim", "Update:b", "LateUpdate:b"))
        << "a component enabled during the walk waits for its Start on the next frame";
    journal.Clear();
    Step(1, 0.0);
    EXPECT_THAT(journal.entries, ElementsAre("Start:late", "Update:spawner", "Update:b", "Update:late", "LateUpdate:b",
                                             "LateUpdate:late"));
}

// Fixed steps use up scaled time that is carried from frame to frame, while Update runs once a
// frame whatever the scale. At scale 0, ten frames of 0.1 s add nothing to the carried time, yet
// still give ten Updates with a delta of 0.
TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    GameObject::Create("A")->AddComponent<Recorder>("a");
    journal.Clear();
    auto fixedCount = [] { return std::count(journal.entries.begin(), journal.entries.end(), "FixedUpdate:a"); };
    Step(1, 0.05);  // 2 steps, 0.01 carried over
    EXPECT_EQ(fixedCount(), 2);
    Step(1, 0.01);  // 0.02 accumulated: one more
    EXPECT_EQ(fixedCount(), 3);
    Time::SetTimeScale(0);
    journal.Clear();
    Step(10, 0.1);
    EXPECT_EQ(fixedCount(), 0);
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "Update:a"), 10);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
}

TEST_F(LifecycleTest, SlowFrameRunsNoMoreCatchUpStepsThanTheCapAtAnyTimeScale) {
    // At the default 0.02 s step and 1/3 s longest frame the cap is 17 steps; time beyond it is
    // dropped rather than owed to the frames that follow.
    struct Case {
        float timeScale;
        double slowFrame;
        int slowSteps;
        int nextSteps;  // the 1/60 s frame after it
    };
    // At scale 10 a 1/60 s frame is 0.1667 s: 8 steps use 0.16, and the 0.0067 left over makes
    // 0.1733 in the next frame, again 8. After the one-second frame the next gives 9, because the
    // part of a step beyond the whole ones is still carried: 0.1667 + 0.0133 is 0.18. At scale 100
    // each frame is worth 83 steps and meets the cap.
    const Case cases[] = {
        {1, 1.0 / 60.0, 0, 1},     {1, 1.0, 16, 1},   // cut to 1/3 s: 16 steps and 0.0133 s carried
        {10, 1.0 / 60.0, 8, 8},    {10, 1.0, 17, 9},  // 3.33 s of scaled time would be 166 steps
        {100, 1.0 / 60.0, 17, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale << ", frame " << c.slowFrame);
        // Without this, time carried from the previous row would shift the counts, and a second
        // Recorder labelled "a" would double them.
        ResetEngine();
        GameObject::Create("A")->AddComponent<Recorder>("a");
        Time::SetTimeScale(c.timeScale);
        auto stepsOfAFrame = [](double delta) {
            journal.Clear();
            Step(1, delta);
            return std::count(journal.entries.begin(), journal.entries.end(), "FixedUpdate:a");
        };
        // The order of these two matters: the second frame starts with the time the first one left
        // over.
        EXPECT_EQ(stepsOfAFrame(c.slowFrame), c.slowSteps);
        EXPECT_EQ(stepsOfAFrame(1.0 / 60.0), c.nextSteps);
    }
}

// Activation goes depth first, and within an object in the order the components were added. Each
// component gets Awake and OnEnable together before the next one wakes. "Off" stays silent when
// the root is activated because its own flag is still false.
TEST_F(LifecycleTest, ActivationWalksParentsBeforeChildrenAndSkipsInactiveBranches) {
    GameObject* root = GameObject::Create("Root", nullptr, false);
    root->AddComponent<Recorder>("root");
    GameObject* child = GameObject::Create("Child", &root->transform());
    child->AddComponent<Recorder>("child1");
    child->AddComponent<Recorder>("child2");
    GameObject* off = GameObject::Create("Off", &root->transform(), false);
    off->AddComponent<Recorder>("off");
    EXPECT_TRUE(journal.entries.empty()) << "nothing wakes under an inactive root";

    root->SetActive(true);
    EXPECT_THAT(journal.entries, ElementsAre("Awake:root", "OnEnable:root", "Awake:child1", "OnEnable:child1",
                                             "Awake:child2", "OnEnable:child2"));
    journal.Clear();
    root->SetActive(false);
    EXPECT_THAT(journal.entries, ElementsAre("OnDisable:root", "OnDisable:child1", "OnDisable:child2"));
    journal.Clear();
    root->SetActive(true);
    EXPECT_THAT(journal.entries, ElementsAre("OnEnable:root", "OnEnable:child1", "OnEnable:child2"))
        << "Awake runs once";
}

// Awake follows the activation of the object, OnEnable and Start the component's own flag as well.
// The two frames spent disabled must not use up Start, which comes in the first frame after
// enabling.
TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledAndStartsOnlyWhenEnabled) {
    GameObject* go = GameObject::Create("A", nullptr, false);
    auto* rec = go->AddComponent<Recorder>("a");
    rec->SetEnabled(false);
    go->SetActive(true);
    EXPECT_THAT(journal.entries, ElementsAre("Awake:a"));
    Step(2, 0.02);
    EXPECT_THAT(journal.entries, ElementsAre("Awake:a"));
    rec->SetEnabled(true);
    Step(1, 0.02);
    EXPECT_THAT(journal.entries,
                ElementsAre("Awake:a", "OnEnable:a", "Start:a", "FixedUpdate:a", "Update:a", "LateUpdate:a"));
}

// A handle answers two questions: its bool conversion says whether the object still exists,
// IsAlive whether it exists and is not about to go. Between Destroy and the end of the frame they
// differ.
TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenTestFalse) {
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Recorder>("p");
    GameObject* child = GameObject::Create("C", &parent->transform());
    auto* childRec = child->AddComponent<Recorder>("c");
    Ref<GameObject> parentRef(parent);
    // Points at a component of the child, which is never passed to Destroy, to show that
    // destroying the parent takes the whole subtree.
    Ref<Recorder> childRef(childRec);
    Step(1, 0.0);
    journal.Clear();

    Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the frame ends";
    EXPECT_FALSE(parentRef.IsAlive());
    EXPECT_TRUE(journal.entries.empty());
    // The doomed objects still get this frame's Update and LateUpdate. Then OnDisable runs through
    // the whole subtree before the first OnDestroy, so no component is destroyed while another is
    // still enabled.
    Step(1, 0.0);
    EXPECT_THAT(journal.entries, ElementsAre("Update:p", "Update:c", "LateUpdate:p", "LateUpdate:c", "OnDisable:p",
                                             "OnDisable:c", "OnDestroy:p", "OnDestroy:c"));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(childRef.Get(), nullptr);
}

// Destroying the parent sets no flag on the child's component, so IsAlive has to take the owning
// object and its parents into account and not just the component.
TEST_F(LifecycleTest, ComponentOfAnObjectBeingDestroyedIsNoLongerAlive) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", &parent->transform());
    Ref<Recorder> onChild(child->AddComponent<Recorder>("c"));
    Destroy(parent);
    EXPECT_TRUE(onChild) << "still readable until the frame ends";
    EXPECT_FALSE(onChild.IsAlive()) << "its object's parent is going";
    EXPECT_FALSE(onChild->IsDestroying()) << "the component itself was not destroyed";
}

TEST_F(LifecycleTest, StaleHandleNeverResolvesToTheObjectThatReusesItsSlot) {
    GameObject* first = GameObject::Create("First");
    // The id and slot are copied now because `first` dangles once the object has been freed.
    const int firstId = first->GetInstanceID();
    const uint32_t firstSlot = first->Slot();
    Ref<GameObject> stale(first);
    Destroy(first);
    Step();
    GameObject* second = GameObject::Create("Second");
    // Without the reuse the checks below would pass for a handle that compares nothing but slots,
    // so the test stops here if it does not happen.
    ASSERT_EQ(second->Slot(), firstSlot) << "the freed slot is reused";
    EXPECT_FALSE(stale);
    EXPECT_NE(stale.Get(), second);
    EXPECT_GT(second->GetInstanceID(), firstId) << "ids are never reused";
}

TEST_F(LifecycleTest, ObjectListKeepsCreationOrderThroughAFlushThatFreesSomeOfIt) {
    // What an OnDestroy sees of the world while the objects freed before it are already gone.
    struct Witness : Component {
        // Runs in the middle of the flush, after some objects are freed and before others, so the
        // list must hold no dangling entries at that point. "B sees BCDE" shows that A has gone
        // while B, whose callback is running, is still listed.
        void OnDestroy() override {
            std::string names;
            for (GameObject* go : World::Current().Objects()) names += go->name();
            journal.Add(gameObject().name() + " sees " + names);
            GameObject* found = World::Current().Find("C");
            journal.Add(found ? "finds C" : "no C");
            journal.Add(std::to_string(World::Current().FindObjectsOfType<Witness>().size()) + " witnesses");
        }
    };
    std::vector<GameObject*> made;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        made.push_back(GameObject::Create(name));
        made.back()->AddComponent<Witness>();
    }
    // A, B and D leave gaps at the front and in the middle. The witness count is 2 from the first
    // callback on, because all three are already marked and only C and E are left to find.
    Destroy(made[0]);
    Destroy(made[1]);
    Destroy(made[3]);
    Step(1, 0.0);
    // Lookups leave out what is being destroyed; the list itself holds it until it is freed.
    EXPECT_THAT(journal.entries, ElementsAre("A sees ABCDE", "finds C", "2 witnesses",  //
                                             "B sees BCDE", "finds C", "2 witnesses",   //
                                             "D sees CDE", "finds C", "2 witnesses"));
    // Comes last in the list even though freed slots are available: the list follows creation
    // order, not slot order.
    GameObject::Create("F");
    std::string names;
    for (GameObject* go : World::Current().Objects()) names += go->name();
    EXPECT_EQ(names, "CEF");
}

// A destroyed component finishes the frame like a destroyed object, then gets OnDisable and
// OnDestroy alone; "b" receives neither and stays on the object.
TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = GameObject::Create("A");
    auto* a = go->AddComponent<Recorder>("a");
    go->AddComponent<Recorder>("b");
    Step(1, 0.0);
    journal.Clear();
    Destroy(a);
    Step(1, 0.0);
    EXPECT_THAT(journal.entries,
                ElementsAre("Update:a", "Update:b", "LateUpdate:a", "LateUpdate:b", "OnDisable:a", "OnDestroy:a"));
    EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, GetComponentFindsTheFirstLiveComponentOfTheTypeOrDerivedFromIt) {
    GameObject* go = GameObject::Create("A");
    auto* idle = go->AddComponent<Idle>();
    auto* sealedRecorder = go->AddComponent<SealedRecorder>("sealed");
    auto* first = go->AddComponent<Sealed>();
    auto* second = go->AddComponent<Sealed>();
    EXPECT_EQ(go->GetComponent<Transform>(), &go->transform());
    // Each object has a Transform ahead of the components added to it, so a search for the common
    // base stops there.
    EXPECT_EQ(go->GetComponent<Component>(), &go->transform());
    EXPECT_EQ(go->GetComponent<Idle>(), idle);
    EXPECT_EQ(go->GetComponent<Recorder>(), sealedRecorder) << "a base finds the final type derived from it";
    EXPECT_EQ(go->GetComponent<SealedRecorder>(), sealedRecorder);
    EXPECT_EQ(go->GetComponent<Sealed>(), first);
    EXPECT_EQ(go->GetComponent<InheritsRecorder>(), nullptr);
    Destroy(first);
    EXPECT_EQ(go->GetComponent<Sealed>(), second) << "one being destroyed is passed over at once";
    Destroy(sealedRecorder);
    Step(1, 0.0);
    EXPECT_EQ(go->GetComponent<SealedRecorder>(), nullptr);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

// OnDestroy is paired with Awake: a component that never woke is freed without a callback.
TEST_F(LifecycleTest, NeverActivatedObjectGetsNoDestroyCallback) {
    GameObject* go = GameObject::Create("A", nullptr, false);
    go->AddComponent<Recorder>("a");
    Destroy(go);
    Step();
    EXPECT_TRUE(journal.entries.empty());
}

// The leaf is active itself but lies under the inactive "Mid", so searching downwards from the
// root needs the `true` argument to reach it. Searches in both directions include the object they
// start from. The upward search from "Mid" works although that object is inactive.
TEST_F(LifecycleTest, ComponentLookupsInChildrenAndParents) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", &root->transform(), false);
    GameObject* leaf = GameObject::Create("Leaf", &mid->transform());
    auto* leafRec = leaf->AddComponent<Recorder>("leaf");
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr) << "inactive branch skipped";
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), leafRec);
    // Added only after the two downward searches, which would otherwise have found it on the root
    // first.
    auto* rootRec = root->AddComponent<Recorder>("root");
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), leafRec);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), rootRec);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
}

// SetParent works out at once whether the object is active in its new place and runs the callbacks
// before it returns. The object's own flag is never changed, so moving it back to the top level
// enables it without SetActive.
TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisablesAndBack) {
    GameObject* off = GameObject::Create("Off", nullptr, false);
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>("a");
    journal.Clear();
    go->transform().SetParent(&off->transform());
    EXPECT_THAT(journal.entries, ElementsAre("OnDisable:a"));
    go->transform().SetParent(nullptr);
    EXPECT_THAT(journal.entries, ElementsAre("OnDisable:a", "OnEnable:a"));
}

TEST_F(LifecycleTest, TagsAndLayers) {
    GameObject* go = GameObject::Create("A");
    EXPECT_EQ(go->tag(), "Untagged");
    go->SetTag("Player");
    EXPECT_TRUE(go->CompareTag("Player"));
    go->SetLayer(8);
    // 32 and -1 are the nearest values outside the range on each side. A refused call logs and
    // leaves the layer alone, so the 8 set before it must survive both.
    ExpectLogError("SetLayer: layer 32 of 'A' is outside 0..31");
    ExpectLogError("SetLayer: layer -1 of 'A' is outside 0..31");
    go->SetLayer(32);  // refused
    go->SetLayer(-1);  // refused
    EXPECT_EQ(go->layer(), 8);
}
