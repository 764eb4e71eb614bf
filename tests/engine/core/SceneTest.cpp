// Scene replacement, objects kept across loads, and template instantiation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

using namespace Engine;
using ::testing::ElementsAre;
using Testing::Journal;

namespace {

// Shared by the components in this group of tests; it outlives each test, so SetUp clears it.
Journal journal;

// Logs its own waking and destruction under a label, so the tests can read the order of events
// across objects. `childrenAtAwake` stays at -1 until Awake runs, which tells "not woken" apart
// from "woken without children".
class Named : public Component {
public:
    explicit Named(std::string label) : label(std::move(label)) {}
    std::string label;
    int childrenAtAwake = -1;

protected:
    void Awake() override {
        childrenAtAwake = transform().childCount();
        journal.Add("Awake:" + label);
    }
    void OnDestroy() override { journal.Add("OnDestroy:" + label); }
};

class SceneTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        journal.Clear();
    }
};

}  // namespace

TEST_F(SceneTest, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    SceneManager::Register("One", [] {
        GameObject::Create("Scenery")->AddComponent<Named>("scenery");
        GameObject* kept = GameObject::Create("Kept");
        kept->AddComponent<Named>("kept");
        DontDestroyOnLoad(kept);
    });
    SceneManager::Register("Two", [] { GameObject::Create("Other")->AddComponent<Named>("other"); });
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("One"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "One");
    // Drops the Awake entries of scene One, so the list checked at the end holds only the
    // replacement.
    journal.Clear();

    // True means that the load was accepted; the old scene is still in place, as the next line
    // checks.
    ASSERT_TRUE(SceneManager::LoadScene("Two"));
    EXPECT_NE(World::Current().Find("Scenery"), nullptr) << "the load waits for the end of the frame";
    Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");
    EXPECT_EQ(World::Current().Find("Scenery"), nullptr);
    EXPECT_NE(World::Current().Find("Kept"), nullptr);
    EXPECT_NE(World::Current().Find("Other"), nullptr);
    // The old scene's object is destroyed before the new one's wakes. "kept" appears in neither
    // role: it is not destroyed and does not wake a second time.
    EXPECT_THAT(journal.entries, ElementsAre("OnDestroy:scenery", "Awake:other"));
}

TEST_F(SceneTest, UnknownSceneIsRefusedAndTheCurrentOneStays) {
    SceneManager::Register("One", [] { GameObject::Create("Scenery"); });
    SceneManager::LoadSceneImmediate("One");
    ExpectLogError("LoadScene: no scene named 'Nowhere' is registered");
    ExpectLogError("LoadSceneByKey: no scene has the content key 'Nowhere'");
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_FALSE(SceneManager::LoadSceneByKey("Nowhere"));
    // Steps past the point where an accepted load would take effect, to show that the refused ones
    // left nothing queued.
    Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "One");
}

namespace {
// Asks for the main scene by key from inside a frame, as the boot scene does.
class KeyLoader : public Component {
protected:
    void Start() override { SceneManager::LoadSceneByKey("Main"); }
};
}  // namespace

TEST_F(SceneTest, LoadByKeyCompletesAtTheEndOfTheNextFrame) {
    SceneManager::Register("Main", [] { GameObject::Create("MainThing"); });
    // The first argument and the second happen to be equal here, but a key is registered apart
    // from the scene's name.
    SceneManager::RegisterKey("Main", "Main");
    SceneManager::Register("Loader", [] { GameObject::Create("Boot")->AddComponent<KeyLoader>(); });
    SceneManager::LoadSceneImmediate("Loader");
    // KeyLoader's Start asks for the scene during this frame, and the load is not finished when
    // the frame ends. LoadScene, called between frames in the test further up, is done after a
    // single step.
    Step();
    EXPECT_EQ(World::Current().Find("MainThing"), nullptr);
    Step();
    EXPECT_NE(World::Current().Find("MainThing"), nullptr);
    EXPECT_EQ(World::Current().Find("Boot"), nullptr);
}

TEST_F(SceneTest, SceneObjectsWakeOnlyAfterTheWholeSceneIsBuilt) {
    // Filled in by the builder, which runs inside LoadSceneImmediate, so it is set by the time the
    // checks read it.
    Named* first = nullptr;
    SceneManager::Register("One", [&] {
        GameObject* root = GameObject::Create("Root");
        first = root->AddComponent<Named>("root");
        GameObject::Create("Child", &root->transform())->AddComponent<Named>("child");
        journal.Add("built");
    });
    SceneManager::LoadSceneImmediate("One");
    // "built" is the builder's last act yet comes first in the list, so adding a component during
    // a scene build does not wake it there and then.
    EXPECT_THAT(journal.entries, ElementsAre("built", "Awake:root", "Awake:child"));
    // The child was created after this component was added but is already counted, since waking
    // waited for the whole build.
    EXPECT_EQ(first->childrenAtAwake, 1);
}

TEST_F(SceneTest, TemplateWakesParentsFirstAfterItsChildrenExist) {
    Templates::Register("Crate", [](GameObject& root) {
        root.AddComponent<Named>("crate");
        GameObject* lid = GameObject::Create("Lid", &root.transform());
        lid->AddComponent<Named>("lid");
        lid->transform().SetLocalPosition({0, 1, 0});
    });
    GameObject* parent = GameObject::Create("Shelf");
    parent->transform().SetPosition({10, 0, 0});
    // The position is given in world space even though a parent is passed. With the shelf at x =
    // 10, the crate's local x becomes 1 - 10 = -9, and the lid, one unit up inside the crate, ends
    // at (1, 3, 3).
    GameObject* crate = Templates::Instantiate("Crate", Vector3{1, 2, 3}, Quaternion::Identity(), &parent->transform());
    ASSERT_NE(crate, nullptr);
    EXPECT_THAT(journal.entries, ElementsAre("Awake:crate", "Awake:lid"));
    EXPECT_EQ(crate->GetComponent<Named>()->childrenAtAwake, 1);
    EXPECT_EQ(crate->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(crate->transform().localPosition(), (Vector3{-9, 2, 3}));
    EXPECT_EQ(crate->transform().GetChild(0)->position(), (Vector3{1, 3, 3}));
    EXPECT_EQ(crate->name(), "Crate");
}

TEST_F(SceneTest, InactiveTemplateStaysDormantUntilActivated) {
    // The final `false` registers the template as inactive, so its copies come out switched off
    // and their Awake waits for the first SetActive(true).
    Templates::Register(
        "Ghost", [](GameObject& root) { root.AddComponent<Named>("ghost"); }, false);
    GameObject* ghost = Templates::Instantiate("Ghost");
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_FALSE(ghost->activeSelf());
    ghost->SetActive(true);
    EXPECT_THAT(journal.entries, ElementsAre("Awake:ghost"));
    ExpectLogError("Instantiate: no template named 'Missing'");
    EXPECT_EQ(Templates::Instantiate("Missing"), nullptr);
}

TEST_F(SceneTest, WarmingATemplateRunsItsBuilderOnceWithNothingWakingAndLeavesNoCopy) {
    int builds = 0;
    // Both builders registered for "Lamp" count into the same local by reference, so `builds` has
    // to outlive their use.
    Templates::Register("Lamp", [&builds](GameObject& root) {
        ++builds;
        root.AddComponent<Named>("lamp");
    });
    EXPECT_FALSE(Templates::IsWarm("Lamp"));
    ASSERT_TRUE(Templates::Warm("Lamp"));
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(Templates::IsWarm("Lamp"));
    // A frame is run so that a waking or a removal put off until later would have happened before
    // the checks.
    Step();
    EXPECT_TRUE(journal.entries.empty()) << "the warmed copy woke or was treated as a live object";
    EXPECT_TRUE(World::Current().FindObjectsOfType<Named>(true).empty()) << "the warmed copy is still there";

    Templates::Register("Lamp", [&builds](GameObject&) { ++builds; });
    EXPECT_FALSE(Templates::IsWarm("Lamp")) << "a template registered again is a new one";
    // Nothing has warmed the new registration, so this call alone accounts for the warm state
    // checked next.
    Templates::Instantiate("Lamp");
    EXPECT_TRUE(Templates::IsWarm("Lamp")) << "an instantiated template is warm too";
    ExpectLogError("Warm: no template named 'Missing'");
    EXPECT_FALSE(Templates::Warm("Missing"));
}

namespace {

// Steps out of its hierarchy as it is switched off, as a character leaving a moving platform does.
class LeavesOnDisable : public Component {
protected:
    // Changes the hierarchy while it is being torn down: the object becomes a root just as its
    // former parent is going.
    void OnDisable() override { transform().SetParent(nullptr); }
    void OnDestroy() override { journal.Add("OnDestroy:leaver"); }
};

}  // namespace

// The rider detaches itself during the reset, so destroying only what still hangs under Platform
// would miss it. Its OnDestroy has to run exactly once and the world has to end up empty, with no
// frame stepped in between.
TEST_F(SceneTest, ResettingTheWorldDestroysWhatLeavesADyingHierarchyToo) {
    GameObject* platform = GameObject::Create("Platform");
    GameObject* rider = GameObject::Create("Rider", &platform->transform());
    rider->AddComponent<LeavesOnDisable>();
    World::Current().Reset();
    EXPECT_THAT(journal.entries, ElementsAre("OnDestroy:leaver"));
    EXPECT_TRUE(World::Current().Objects().empty());
}
