#include "engine/physics/internal/TriggerContacts.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Engine {

namespace {

uint64_t PairKey(const Collider* a, const Collider* b) {
    auto lo = static_cast<uint32_t>(std::min(a->GetInstanceID(), b->GetInstanceID()));
    auto hi = static_cast<uint32_t>(std::max(a->GetInstanceID(), b->GetInstanceID()));
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

}  // namespace

void TriggerContacts::BeginStep() {
    ++_serial;
    _fresh.clear();
}

void TriggerContacts::Touch(Collider* a, Collider* b) {
    // Two colliders of one object (a character's own trigger around its own capsule) would
    // only tell the object about itself.
    if (&a->gameObject() == &b->gameObject()) return;
    if (!a->isTrigger() && !b->isTrigger()) return;
    // The trigger's object hears first; two triggers go by id, so the order never depends on
    // which way round Bullet reported them.
    bool swap = a->isTrigger() != b->isTrigger() ? !a->isTrigger() : a->GetInstanceID() > b->GetInstanceID();
    if (swap) std::swap(a, b);
    uint64_t key = PairKey(a, b);
    auto it = _index.find(key);
    if (it != _index.end()) {
        _pairs[it->second].seen = _serial;
        return;
    }
    _fresh.push_back({a, b, key, _serial, false, false});
}

void TriggerContacts::Dispatch() {
    std::sort(_fresh.begin(), _fresh.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    _fresh.erase(std::unique(_fresh.begin(), _fresh.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                 _fresh.end());
    for (const Pair& pair : _fresh) {
        _index[pair.key] = _pairs.size();
        _pairs.push_back(pair);
    }
    _fresh.clear();

    // Callbacks never add pairs (only the step does), so indices stay valid; they may end
    // pairs, which the ended flag records.
    const size_t count = _pairs.size();
    for (size_t i = 0; i < count; ++i) {
        if (_pairs[i].ended) continue;
        Collider* a = _pairs[i].a;
        Collider* b = _pairs[i].b;
        if (_pairs[i].seen != _serial) {
            _pairs[i].ended = true;
            _index.erase(_pairs[i].key);
            DeliverBoth(Kind::Exit, *a, *b);
        } else if (!_pairs[i].entered) {
            _pairs[i].entered = true;
            DeliverBoth(Kind::Enter, *a, *b);
        } else {
            DeliverBoth(Kind::Stay, *a, *b);
        }
        DrainExits();
    }
    Compact();
}

void TriggerContacts::EndPairsOf(Collider* collider, bool notify) {
    std::erase_if(_fresh, [collider](const Pair& p) { return p.a == collider || p.b == collider; });
    for (Pair& pair : _pairs) {
        if (pair.ended || (pair.a != collider && pair.b != collider)) continue;
        pair.ended = true;
        _index.erase(pair.key);
        if (notify) _pendingExits.emplace_back(Ref<Collider>(pair.a), Ref<Collider>(pair.b));
    }
    if (!notify) {
        // A pair still waiting for its exit would hand out a collider about to be freed.
        std::erase_if(_pendingExits, [collider](const auto& p) { return p.first == collider || p.second == collider; });
        return;
    }
    // Inside a callback the exit waits until that callback's round is over, so an object never
    // hears a pair's exit in the middle of hearing its enter.
    if (_delivering == 0) DrainExits();
}

void TriggerContacts::DrainExits() {
    if (_draining) return;  // the drain already under way picks up what was queued
    _draining = true;
    for (size_t i = 0; i < _pendingExits.size(); ++i) {
        Collider* a = _pendingExits[i].first.Get();
        Collider* b = _pendingExits[i].second.Get();
        if (a && b) DeliverBoth(Kind::Exit, *a, *b);
    }
    _pendingExits.clear();
    _draining = false;
}

void TriggerContacts::Compact() {
    if (_delivering > 0 || _draining) return;
    // Most steps end no pair: the index of the live ones is then already right.
    auto ended = [](const Pair& p) { return p.ended; };
    if (std::none_of(_pairs.begin(), _pairs.end(), ended)) return;
    std::erase_if(_pairs, ended);
    _index.clear();
    for (size_t i = 0; i < _pairs.size(); ++i) _index[_pairs[i].key] = i;
}

void TriggerContacts::DeliverBoth(Kind kind, Collider& a, Collider& b) {
    ++_delivering;
    Deliver(kind, a, b);
    Deliver(kind, b, a);
    --_delivering;
}

void TriggerContacts::Deliver(Kind kind, Collider& self, Collider& other) {
    // Every component whose own switch is on hears it, even on an object that is being
    // deactivated or destroyed: the exit of a disappearing object reaches all of its components,
    // whatever their order relative to the collider. Components are never removed from the list
    // during a step (destruction waits for the end of the frame); ones added by a callback are
    // appended and hear the next contact.
    const auto& components = self.gameObject().components();
    const size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->enabled() || c->IsDestroying()) continue;
        switch (kind) {
            case Kind::Enter:
                c->OnTriggerEnter(other);
                break;
            case Kind::Stay:
                c->OnTriggerStay(other);
                break;
            case Kind::Exit:
                c->OnTriggerExit(other);
                break;
        }
    }
}

}  // namespace Engine
