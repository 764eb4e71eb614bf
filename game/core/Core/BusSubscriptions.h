// The bus events a listener follows while it is shown (a screen, a display on one), listed once:
// subscribing and unsubscribing go over the same list, so they cannot drift apart.
//
//     PlayComponent::PlayComponent() {
//         _bus.Follow(this, EventEmitter::OnOilChange, &PlayComponent::SetOil);  // in the constructor
//     }
//     void PlayComponent::OnShow() { _bus.Subscribe(); }    // adds every listener listed, once
//     void PlayComponent::OnHide() { _bus.Unsubscribe(); }  // removes them, once
//
// Both are idempotent, and the list removes what it added when it goes, so an owner destroyed
// while shown leaves nothing on the bus (the list is a member of its owner, and removal touches
// no owner, only the bus). Main thread only, as the bus.
#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "game/core/Core/EventEmitter.h"

namespace Core {

class BusSubscriptions {
public:
    BusSubscriptions() = default;
    BusSubscriptions(const BusSubscriptions&) = delete;
    BusSubscriptions& operator=(const BusSubscriptions&) = delete;
    ~BusSubscriptions() { Unsubscribe(); }

    // Lists `owner`'s `method` on `event`; listed while subscribed, it is added at once.
    template <class T, class U, class... Args>
    requires std::is_base_of_v<U, T>
    void Follow(T* owner, BusEvent<Args...>& event, void (U::*method)(Args...)) {
        _toggles.push_back([owner, &event, method](bool on) {
            if (on) {
                event.Add(owner, method);
            } else {
                event.Remove(owner, method);
            }
        });
        if (_subscribed) _toggles.back()(true);
    }

    void Subscribe() { Toggle(true); }
    void Unsubscribe() { Toggle(false); }
    bool Subscribed() const { return _subscribed; }

private:
    void Toggle(bool on) {
        if (_subscribed == on) return;
        _subscribed = on;
        for (auto& toggle : _toggles) toggle(on);
    }

    std::vector<std::function<void(bool)>> _toggles;
    bool _subscribed = false;
};

}  // namespace Core
