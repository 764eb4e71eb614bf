// A multicast event: listeners with an identity (an owner plus an operation), called in the
// order they subscribed; and the scoped subscription that takes a listener away when it goes.
//
// A raise calls exactly the listeners subscribed when it began: listeners added or removed by a
// listener take effect from the next raise. The list is copy-on-write, so a raise costs no
// allocation, and a raise with no listener does nothing at all. Removing needs the same identity
// the listener was added with: the same owner and the same member function (or the same key).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// Who a listener is: an owner object and an operation of it, compared by value.
struct ListenerId {
    const void* owner = nullptr;
    std::array<unsigned char, 16> operation{};
    bool operator==(const ListenerId&) const = default;

    template <class T, class M>
    static ListenerId Of(const T* owner, M method) {
        static_assert(sizeof(M) <= 16, "member function pointer too large for a listener id");
        ListenerId id;
        id.owner = owner;
        std::memcpy(id.operation.data(), &method, sizeof(M));
        return id;
    }
    // For listeners that are not member functions: the owner plus a small key of the caller's.
    static ListenerId Keyed(const void* owner, uintptr_t key) {
        ListenerId id;
        id.owner = owner;
        std::memcpy(id.operation.data(), &key, sizeof key);
        return id;
    }
};

// What a subscription reaches its listener list through. The list owner keeps it in a shared_ptr
// and drops it when the list goes (or is cleared), which leaves its subscriptions inert.
struct SubscriptionAnchor {
    void* list = nullptr;
    void (*remove)(void* list, const ListenerId& id) = nullptr;
    bool (*contains)(const void* list, const ListenerId& id) = nullptr;
    uintptr_t lastKey = 0;
};

// A listener's hold on an event: destroying or resetting it takes the listener away. It may
// outlive the event (then it does nothing), so a listener never outlives an owner that keeps the
// subscription as a member.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<SubscriptionAnchor> anchor, ListenerId id) : _anchor(std::move(anchor)), _id(id) {}
    Subscription(Subscription&& other) noexcept : _anchor(std::move(other._anchor)), _id(other._id) {
        other._anchor.reset();
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _anchor = std::move(other._anchor);
            _id = other._id;
            other._anchor.reset();
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Takes the listener away now; later calls do nothing.
    void Reset() {
        if (auto anchor = _anchor.lock()) anchor->remove(anchor->list, _id);
        _anchor.reset();
    }
    // Whether the listener is still listed (false once its list went or was cleared).
    bool IsActive() const {
        auto anchor = _anchor.lock();
        return anchor && anchor->contains(anchor->list, _id);
    }

private:
    std::weak_ptr<SubscriptionAnchor> _anchor;
    ListenerId _id;
};

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    // A copy has the same listeners; subscriptions stay with the original. A move takes them along.
    Event(const Event& other) : _listeners(other._listeners) {}
    Event& operator=(const Event& other) {
        _listeners = other._listeners;
        return *this;
    }
    Event(Event&& other) noexcept : _listeners(std::move(other._listeners)), _anchor(std::move(other._anchor)) {
        if (_anchor) _anchor->list = this;
    }
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            Detach();
            _listeners = std::move(other._listeners);
            _anchor = std::move(other._anchor);
            if (_anchor) _anchor->list = this;
        }
        return *this;
    }
    ~Event() { Detach(); }

    // Subscribes `callback` for as long as the returned subscription lives.
    Subscription Subscribe(Callback callback) {
        if (!_anchor) {
            _anchor = std::make_shared<SubscriptionAnchor>();
            _anchor->list = this;
            _anchor->remove = [](void* list, const ListenerId& id) { static_cast<Event*>(list)->Remove(id); };
            _anchor->contains = [](const void* list, const ListenerId& id) {
                return static_cast<const Event*>(list)->Contains(id);
            };
        }
        const ListenerId id = ListenerId::Keyed(_anchor.get(), ++_anchor->lastKey);
        Add(id, std::move(callback));
        return Subscription(_anchor, id);
    }

    template <class T, class U>
    requires std::is_base_of_v<U, T>
    void Add(T* owner, void (U::*method)(Args...)) {
        U* base = owner;
        Add(ListenerId::Of(base, method), [base, method](Args... args) { (base->*method)(args...); });
    }
    template <class T, class U>
    requires std::is_base_of_v<U, T>
    void Remove(T* owner, void (U::*method)(Args...)) {
        U* base = owner;
        Remove(ListenerId::Of(base, method));
    }

    void Add(ListenerId id, Callback callback) {
        auto next = _listeners ? std::make_shared<List>(*_listeners) : std::make_shared<List>();
        next->push_back({id, std::move(callback)});
        _listeners = std::move(next);
    }
    // Removes the most recently added listener with this identity, as delegate removal does.
    void Remove(ListenerId id) {
        if (!_listeners) return;
        for (size_t i = _listeners->size(); i-- > 0;) {
            if ((*_listeners)[i].id == id) {
                auto next = std::make_shared<List>(*_listeners);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                if (next->empty()) {
                    _listeners.reset();
                } else {
                    _listeners = std::move(next);
                }
                return;
            }
        }
    }

    void Raise(Args... args) const {
        if (!_listeners) return;
        // Hold this raise's list: listeners may change the event while it runs.
        std::shared_ptr<const List> snapshot = _listeners;
        for (const Entry& entry : *snapshot) entry.callback(args...);
    }

    bool HasListeners() const { return static_cast<bool>(_listeners); }
    size_t ListenerCount() const { return _listeners ? _listeners->size() : 0; }
    bool Contains(const ListenerId& id) const {
        if (!_listeners) return false;
        for (const Entry& entry : *_listeners)
            if (entry.id == id) return true;
        return false;
    }
    // Drops every listener; subscriptions made before become inert.
    void Clear() {
        _listeners.reset();
        Detach();
    }

private:
    struct Entry {
        ListenerId id;
        Callback callback;
    };
    using List = std::vector<Entry>;
    void Detach() { _anchor.reset(); }

    std::shared_ptr<const List> _listeners;
    // What subscriptions reach the event through; dropped when the event goes or is cleared.
    std::shared_ptr<SubscriptionAnchor> _anchor;
};

}  // namespace Engine
