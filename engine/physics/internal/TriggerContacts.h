// Which trigger pairs overlap, and the enter / stay / exit callbacks that tell both objects.
// Internal to engine/physics.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class Collider;

class TriggerContacts {
public:
    // A fixed step's overlaps are reported between BeginStep and Dispatch.
    void BeginStep();
    void Touch(Collider* a, Collider* b);
    // Enter for new pairs, stay for lasting ones, exit for pairs that no longer overlap; pairs
    // in the order they began (pairs that begin in one step ordered by the colliders' ids).
    void Dispatch();

    // `collider` leaves the world: its pairs end now. With `notify` both objects hear the exit
    // (after the callback under way, when this happens during a dispatch); without, the pairs
    // are dropped silently (a collider freed without being disabled first).
    void EndPairsOf(Collider* collider, bool notify);

    size_t activeCount() const { return _index.size(); }

private:
    enum class Kind { Enter, Stay, Exit };
    struct Pair {
        Collider* a;  // the trigger (the lower id when both are)
        Collider* b;
        uint64_t key;
        uint64_t seen;
        bool entered;
        bool ended;
    };
    static void Deliver(Kind kind, Collider& self, Collider& other);
    void DeliverBoth(Kind kind, Collider& a, Collider& b);
    void DrainExits();
    void Compact();

    std::vector<Pair> _pairs;
    std::unordered_map<uint64_t, size_t> _index;  // live pairs only
    std::vector<Pair> _fresh;
    // Exits caused while a callback runs, delivered as soon as it returns. Handles, because a
    // callback may do anything, and a collider must still exist to be handed out.
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> _pendingExits;
    uint64_t _serial = 0;
    int _delivering = 0;  // depth of callback rounds under way
    bool _draining = false;
};

}  // namespace Engine
