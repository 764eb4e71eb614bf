// Multicast events: identity-based removal and what a raise sees when listeners change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using Engine::Event;

namespace {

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
    event.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"adder:1"}));

    log.clear();
    Event<int> second;
    Listener victim{&log, "victim"};
    Listener remover{&log, "remover", &second, &victim};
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
    event.Raise(3);
    EXPECT_TRUE(log.empty());
}
