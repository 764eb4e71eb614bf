// The two lifetimes of a static Current, on stand-in components and on every real singleton.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/characters/Skins/MaterialResetter.h"
#include "game/core/Common/Singleton.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/PersistenceController.h"
#include "game/core/Core/VarController.h"
#include "game/core/Effects/EffectsPool.h"
#include "game/core/Sound/SoundController.h"
#include "game/core/UI/UIController.h"
#include "game/online/External/AdsController.h"
#include "game/online/External/AuthController.h"
#include "game/online/External/LeaderboardController.h"
#include "game/online/External/LogsController.h"
#include "game/progression/Stats/StatsListener.h"
#include "tests/support/EngineFixture.h"

using Engine::GameObject;

namespace {

// Stands in for a singleton that survives scene loads. Its Awake has the shape such a class needs:
// claim Current first, and do the set-up only if the claim succeeded.
class Kept : public Engine::Component, public Common::KeptSingleton<Kept> {
public:
    bool setUp = false;

protected:
    void Awake() override {
        // BecomeCurrent returns false for a copy, whose object is then on its way out. Without the
        // early return the copy would run its set-up too.
        if (!BecomeCurrent()) return;
        setUp = true;
    }
};

// Stands in for a singleton that lives as long as its scene. A later instance simply takes over,
// so Awake has no refusal to handle.
class SceneBound : public Engine::Component, public Common::SceneSingleton<SceneBound> {
protected:
    void Awake() override { BecomeCurrent(); }
};

class SingletonTest : public Testing::EngineFixture {
protected:
    // The "Next" scene holds just a marker object, by which LoadNext can tell that the load really
    // happened.
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::SceneManager::Register("Next", [] { GameObject::Create("Marker"); });
    }
    // Replaces the scene; the old one goes at the end of the frame.
    static void LoadNext() {
        // A failed ASSERT returns from this helper only, and the calling test carries on. The
        // checks after each LoadNext call therefore still run.
        ASSERT_TRUE(Engine::SceneManager::LoadScene("Next"));
        Step();
        ASSERT_NE(Engine::World::Current().Find("Marker"), nullptr);
    }
};

}  // namespace

TEST_F(SingletonTest, TheFirstKeptInstanceOutlivesLoadsAndACopyOnlyDestroysItself) {
    Kept* first = GameObject::Create("First")->AddComponent<Kept>();
    ASSERT_EQ(Kept::Current(), first);
    LoadNext();
    ASSERT_EQ(Kept::Current(), first) << "kept across the load";

    // The Ref turns false once its object is destroyed, so it can be tested after the frame. A raw
    // pointer would dangle by then.
    Engine::Ref<GameObject> copy = GameObject::Create("Copy");
    Kept* copied = copy->AddComponent<Kept>();
    // Read before Step, while the copy is still in memory: destruction waits for the end of the
    // frame.
    EXPECT_FALSE(copied->setUp) << "a copy does nothing past BecomeCurrent";
    EXPECT_EQ(Kept::Current(), first);
    Step();
    EXPECT_FALSE(copy) << "the copy destroyed its own object";
    EXPECT_TRUE(first->setUp);
}

TEST_F(SingletonTest, CurrentIsNullFromTheMomentItsInstanceIsDestroyedAndTheNextOneTakesOver) {
    Kept* kept = GameObject::Create("Kept")->AddComponent<Kept>();
    GameObject* parent = GameObject::Create("Parent");
    // The component sits on a child, so destroying the parent checks that Current also goes null
    // when only an ancestor was destroyed directly.
    GameObject::Create("Child", &parent->transform())->AddComponent<SceneBound>();
    ASSERT_NE(SceneBound::Current(), nullptr);
    Engine::Destroy(&kept->gameObject());
    Engine::Destroy(parent);
    EXPECT_EQ(Kept::Current(), nullptr) << "still in memory until the end of the frame, but going";
    EXPECT_EQ(SceneBound::Current(), nullptr) << "its object's parent is going";

    // Made in the same frame, before the old one is freed: it is no copy, it takes over.
    Kept* next = GameObject::Create("Next")->AddComponent<Kept>();
    EXPECT_TRUE(next->setUp);
    // The old instance is freed in this step, after next has become current. Its going must not
    // clear the pointer that now belongs to next.
    Step();
    EXPECT_EQ(Kept::Current(), next);
    LoadNext();
    EXPECT_EQ(Kept::Current(), next) << "and is kept in turn";
}

TEST_F(SingletonTest, TheLastSceneInstanceToWakeIsCurrentUntilItsSceneIsReplaced) {
    // Nothing refuses or destroys either instance: B wakes second and replaces A as Current.
    GameObject::Create("A")->AddComponent<SceneBound>();
    SceneBound* b = GameObject::Create("B")->AddComponent<SceneBound>();
    EXPECT_EQ(SceneBound::Current(), b);
    LoadNext();
    EXPECT_EQ(SceneBound::Current(), nullptr) << "goes with its scene";
}

// The game's own singletons: each must follow the rule of its lifetime, whichever class it is.
template <class T>
class KeptSingletons : public Testing::EngineFixture {};
using KeptTypes = testing::Types<Core::GameState, Stats::StatsListener, Skins::MaterialResetter,
                                 External::AuthController, External::LeaderboardController>;
// Runs the test below once for each listed type. A singleton missing from the list is not checked.
TYPED_TEST_SUITE(KeptSingletons, KeptTypes);

TYPED_TEST(KeptSingletons, FirstIsKeptACopyDestroysItselfAndCurrentGoesWithTheKeptOne) {
    using T = TypeParam;
    // The new scene makes its own T while it loads, as happens when a scene containing the
    // singleton is entered again. The kept instance is then already current, so the new one is the
    // copy.
    Engine::SceneManager::Register("Next", [] { GameObject::Create("Copy")->AddComponent<T>(); });
    T* first = GameObject::Create("First")->AddComponent<T>();
    ASSERT_EQ(T::Current(), first);
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Next"));
    // Two frames leave time for the scene change and then for the copy to be gone. The call needs
    // "this->" because the base class depends on the template parameter.
    this->Step(2);
    EXPECT_EQ(T::Current(), first);
    EXPECT_EQ(Engine::World::Current().Find("Copy"), nullptr);
    // Looking for the name "Copy" alone would miss an instance on another object, so the instances
    // are counted as well.
    EXPECT_EQ(Engine::World::Current().FindObjectsOfType<T>(true).size(), 1u);

    // Being kept protects the instance from scene loads, not from an explicit Destroy.
    Engine::Destroy(&first->gameObject());
    EXPECT_EQ(T::Current(), nullptr) << "from the Destroy call on";
    this->Step();
    EXPECT_EQ(T::Current(), nullptr);
}

template <class T>
class SceneSingletons : public Testing::EngineFixture {};
using SceneTypes =
    testing::Types<Core::VarController, Core::PersistenceController, UI::UIController, Sound::SoundController,
                   Effects::EffectsPool, External::LogsController, External::AdsController>;
// As above, one run for each type, this time for those that go with their scene.
TYPED_TEST_SUITE(SceneSingletons, SceneTypes);

TYPED_TEST(SceneSingletons, LastMadeIsCurrentUntilItIsDestroyedOrItsSceneReplaced) {
    using T = TypeParam;
    // The scene is empty, so after the load no new instance can hide a stale Current.
    Engine::SceneManager::Register("Next", [] {});
    GameObject::Create("Old")->AddComponent<T>();
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Next"));
    this->Step();
    EXPECT_EQ(T::Current(), nullptr) << "not kept across a load";

    T* a = GameObject::Create("A")->AddComponent<T>();
    T* b = GameObject::Create("B")->AddComponent<T>();
    EXPECT_EQ(T::Current(), b);
    // A is still alive at this point. Current does not fall back to it, because an instance claims
    // the place only when it wakes.
    Engine::Destroy(&b->gameObject());
    EXPECT_EQ(T::Current(), nullptr) << "from the Destroy call on, and A does not come back";
    this->Step();
    EXPECT_EQ(T::Current(), nullptr);
    (void)a;
}
