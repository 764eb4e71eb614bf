/*
 * Runs ObjectPool through its public calls and judges it by a log of strings that the pool's own
 * actions append to. The create, get, release and destroy actions capture the fixture, so the log
 * and the handle counter are shared by the pools a test makes, and numbering runs on from one pool
 * to the next. Several tests clear the log just before the step they examine, so that the expected
 * list holds that step alone. The last test does without the fixture: it counts living objects to
 * follow the ownership of move-only handles.
 */
#include "engine/core/ObjectPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace Engine {
namespace {

// A pool of integer handles that records every action it runs, as "create 1", "get 1", ...
class ObjectPoolTest : public ::Testing::EngineFixture {
protected:
    // The pool's actions hold `this`, so a pool made here must not outlive the fixture; the tests
    // keep theirs as locals.
    ObjectPool<int> MakePool(int maxSize = ObjectPool<int>::DEFAULT_MAX_SIZE, bool collectionCheck = true) {
        auto record = [this](const char* what) {
            // `what` is kept as a bare pointer, which is sound only because the callers pass
            // string literals.
            return [this, what](int& handle) { events.push_back(std::string(what) + " " + std::to_string(handle)); };
        };
        return ObjectPool<int>(
            [this] {
                // Counting up before recording makes 1 the first handle.
                ++_made;
                events.push_back("create " + std::to_string(_made));
                return _made;
            },
            record("get"), record("release"), record("destroy"), collectionCheck, ObjectPool<int>::DEFAULT_CAPACITY,
            maxSize);
    }

    std::vector<std::string> events;

private:
    int _made = 0;
};

TEST_F(ObjectPoolTest, GetCreatesWhenEmptyAndReusesTheLastReleasedFirst) {
    ObjectPool<int> pool = MakePool();
    EXPECT_TRUE(events.empty());  // the initial capacity creates nothing
    const int first = pool.Get();
    const int second = pool.Get();
    pool.Release(first);
    pool.Release(second);
    EXPECT_EQ(pool.Get(), second);
    EXPECT_EQ(pool.Get(), first);
    EXPECT_EQ(events, (std::vector<std::string>{"create 1", "get 1", "create 2", "get 2", "release 1", "release 2",
                                                "get 2", "get 1"}));
}

TEST_F(ObjectPoolTest, CountsFollowGetReleaseAndClear) {
    ObjectPool<int> pool = MakePool();
    EXPECT_EQ(pool.CountAll(), 0);
    const int a = pool.Get();
    const int b = pool.Get();
    pool.Get();
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(pool.CountAll(), 3);
    EXPECT_EQ(pool.CountActive(), 1);
    EXPECT_EQ(pool.CountInactive(), 2);

    events.clear();
    pool.Clear();
    // Only kept objects are destroyed; the one still handed out is counted as before.
    EXPECT_EQ(events, (std::vector<std::string>{"destroy 1", "destroy 2"}));
    EXPECT_EQ(pool.CountAll(), 1);
    EXPECT_EQ(pool.CountActive(), 1);
    EXPECT_EQ(pool.CountInactive(), 0);
    EXPECT_EQ(pool.Get(), 4);  // nothing kept any more
}

TEST_F(ObjectPoolTest, ReleaseBeyondMaxSizeDestroysInsteadOfKeeping) {
    ObjectPool<int> pool = MakePool(2);
    const int a = pool.Get();
    const int b = pool.Get();
    const int c = pool.Get();
    events.clear();
    pool.Release(a);
    pool.Release(b);
    pool.Release(c);
    // With a limit of 2 the third release finds two kept handles: its release action still runs,
    // then the handle is destroyed, and CountAll falls from 3 to 2.
    EXPECT_EQ(events, (std::vector<std::string>{"release 1", "release 2", "release 3", "destroy 3"}));
    EXPECT_EQ(pool.CountInactive(), 2);
    EXPECT_EQ(pool.CountAll(), 2);

    ObjectPool<int> keepsNothing = MakePool(0);
    const int d = keepsNothing.Get();
    keepsNothing.Release(d);
    EXPECT_EQ(keepsNothing.CountAll(), 0);
    // The second pool goes on from the same counter, which stood at 3, so its only handle is 4.
    EXPECT_EQ(events.back(), "destroy 4");
}

TEST_F(ObjectPoolTest, DoubleReleaseIsRefusedSoNoObjectIsHandedOutTwice) {
    ObjectPool<int> pool = MakePool();
    const int a = pool.Get();
    pool.Release(a);
    events.clear();
    ExpectLogError("already in the pool");
    pool.Release(a);
    EXPECT_TRUE(events.empty());  // not even the release action runs
    EXPECT_EQ(Logged().Only(LogLevel::Error).size(), 1u);
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(pool.Get(), a);
    // The one kept handle went out on the line before, so this call has to create a new one; a
    // handle stored twice would come back here.
    EXPECT_NE(pool.Get(), a);
}

TEST_F(ObjectPoolTest, WithoutTheCheckTheCallerIsTrusted) {
    ObjectPool<int> pool = MakePool(ObjectPool<int>::DEFAULT_MAX_SIZE, false);
    const int a = pool.Get();
    pool.Release(a);
    pool.Release(a);  // no error: the fixture fails the test on one
    // One handle now fills two places, so two later Gets would both return it.
    EXPECT_EQ(pool.CountInactive(), 2);
}

TEST_F(ObjectPoolTest, DestructionDestroysKeptObjects) {
    {
        ObjectPool<int> pool = MakePool();
        const int kept = pool.Get();
        pool.Get();  // still handed out when the pool goes
        pool.Release(kept);
        events.clear();
    }
    // Handle 2 was never released, so the pool does not run the destroy action on it.
    EXPECT_EQ(events, (std::vector<std::string>{"destroy 1"}));
}

TEST(ObjectPoolOwnershipTest, MoveOnlyHandlesAreOwnedWhileKept) {
    int alive = 0;
    struct Effect {
        explicit Effect(int& counter) : alive(counter) { ++alive; }
        ~Effect() { --alive; }
        int& alive;
    };
    {
        ObjectPool<std::unique_ptr<Effect>> pool([&] { return std::make_unique<Effect>(alive); }, {}, {},
                                                 [](std::unique_ptr<Effect>& effect) { effect.reset(); });
        auto first = pool.Get();
        // Taken before the move, since `first` no longer owns the object afterwards.
        Effect* raw = first.get();
        pool.Release(std::move(first));
        EXPECT_EQ(alive, 1);
        auto again = pool.Get();
        EXPECT_EQ(again.get(), raw);
        pool.Release(std::move(again));
    }
    // The object was handed back before the scope closed, so it is the pool's destruction that
    // ends it.
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace Engine
