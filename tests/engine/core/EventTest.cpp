// Multicast events: identity-based removal and what a raise sees when listeners change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

using Engine::Event;

namespace {

// Writes its calls to a shared log as "name:value", so one vector shows both who was called and in
// what order. The tests fill the fields by position, so their order matters; `event` and `other`
// are needed just by the two handlers that change the event while it is being raised.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    Event<int>* event = nullptr;
    Listener* other = nullptr;
    void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void OnValueAddOther(int v) {
        OnValue(v);
        event->Add(other, &Listener::OnValue);
    }
    void OnValueRemoveOther(int v) {
        OnValue(v);
        event->Remove(other, &Listener::OnValue);
    }
};

}  // namespace

TEST(Event, CallsListenersInSubscriptionOrderAndRemovesByIdentity) {
    std::vector<std::string> log;
    Event<int> event;
    Listener a{&log, "a"}, b{&log, "b"};
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Raise(1);
    // A listener is identified by its object and method together, so b stays subscribed although
    // it uses the same method.
    event.Remove(&a, &Listener::OnValue);
    event.Raise(2);
    event.Remove(&a, &Listener::OnValue);  // no longer there: nothing happens
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
}

TEST(Event, SameListenerTwiceIsCalledTwiceAndOneRemoveTakesOne) {
    std::vector<std::string> log;
    Event<int> event;
    Listener a{&log, "a"};
    event.Add(&a, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue);
    event.Raise(1);
    // Takes away one of the two equal subscriptions, so the next raise logs a single "a:2".
    event.Remove(&a, &Listener::OnValue);
    event.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:1", "a:2"}));
}

TEST(Event, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    std::vector<std::string> log;
    Event<int> event;
    Listener late{&log, "late"};
    Listener adder{&log, "adder", &event, &late};
    event.Add(&adder, &Listener::OnValueAddOther);
    // The adder subscribes `late` in the middle of this raise, yet `late` is not called until
    // another one begins.
    event.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"adder:1"}));

    log.clear();
    Event<int> second;
    Listener victim{&log, "victim"};
    Listener remover{&log, "remover", &second, &victim};
    // The remover subscribes first so that it runs before the victim; the other way round, the
    // victim would already have been called and the test would prove nothing.
    second.Add(&remover, &Listener::OnValueRemoveOther);
    second.Add(&victim, &Listener::OnValue);
    second.Raise(1);  // victim still called: it was subscribed when the raise began
    second.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"remover:1", "victim:1", "remover:2"}));
}

TEST(Event, EmptyAfterLastRemove) {
    std::vector<std::string> log;
    Event<int> event;
    Listener a{&log, "a"};
    EXPECT_FALSE(event.HasListeners());
    event.Add(&a, &Listener::OnValue);
    EXPECT_TRUE(event.HasListeners());
    event.Remove(&a, &Listener::OnValue);
    EXPECT_FALSE(event.HasListeners());
    // Raising with no listeners is allowed and calls nothing.
    event.Raise(3);
    EXPECT_TRUE(log.empty());
}

TEST(Event, SubscriptionTakesItsListenerAwayWhenItGoes) {
    std::vector<int> seen;
    Event<int> event;
    {
        // Both holds end with this block, but the moved-from one no longer owns the listener, so
        // it is `moved` that takes it away.
        Engine::Subscription held = event.Subscribe([&](int v) { seen.push_back(v); });
        Engine::Subscription moved = std::move(held);  // the listener stays while the moved-to hold lives
        EXPECT_FALSE(held.IsActive());
        event.Raise(1);
    }
    event.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_FALSE(event.HasListeners());

    // Multiplying by 10 sets this listener apart from the first: if it survived the reset, the
    // raise below would add 30.
    Engine::Subscription reset = event.Subscribe([&](int v) { seen.push_back(10 * v); });
    reset.Reset();
    reset.Reset();  // a second reset does nothing
    event.Raise(3);
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(Event, SubscriptionMayOutliveItsEventAndFollowsAMovedEvent) {
    std::vector<int> seen;
    Engine::Subscription outliving;
    {
        Event<int> shortLived;
        // The hold is declared outside the block, so the event is destroyed first.
        outliving = shortLived.Subscribe([&](int v) { seen.push_back(v); });
    }
    outliving.Reset();  // the event is gone: nothing to take away, nothing touched

    auto original = std::make_unique<Event<int>>();
    Engine::Subscription follows = original->Subscribe([&](int v) { seen.push_back(v); });
    // The listener moves to the new event and its hold must follow. The old event is destroyed
    // next, so the hold cannot depend on the object it was made from: 4 arrives, and after the
    // reset 5 does not.
    Event<int> moved = std::move(*original);
    original.reset();
    moved.Raise(4);
    follows.Reset();
    moved.Raise(5);
    EXPECT_EQ(seen, (std::vector<int>{4}));
}

TEST(Event, ClearingAnEventLeavesItsSubscriptionsInert) {
    std::vector<int> seen;
    Event<int> event;
    Engine::Subscription before = event.Subscribe([&](int v) { seen.push_back(v); });
    EXPECT_TRUE(before.IsActive());
    event.Clear();
    EXPECT_FALSE(before.IsActive());  // a holder can tell it must subscribe again
    // Negating the value shows which listener ran: the cleared one would add 1, this one adds -1.
    Engine::Subscription after = event.Subscribe([&](int v) { seen.push_back(-v); });
    before.Reset();  // must not take away the listener subscribed since
    event.Raise(1);
    EXPECT_EQ(seen, (std::vector<int>{-1}));
}
