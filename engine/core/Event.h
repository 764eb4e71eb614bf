// A multicast event: listeners with an identity (an owner plus an operation), called in the
// order they subscribed.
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

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    // Subscribes `owner->method`. Adding the same listener twice lists it twice (each raise calls
    // it twice, each Remove takes one away), as multicast delegates do.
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
    void Clear() { _listeners.reset(); }

private:
    struct Entry {
        ListenerId id;
        Callback callback;
    };
    using List = std::vector<Entry>;
    std::shared_ptr<const List> _listeners;
};

}  // namespace Engine
