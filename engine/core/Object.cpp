/*
 * Keeps the table that turns a weak handle's slot and generation back into an object pointer.
 * Constructing an Object claims a slot, destroying it frees the slot, and Resolve answers null
 * once the generations differ. Nothing here locks, so callers must keep creation, destruction and
 * lookup from overlapping across threads.
 */
#include "engine/core/Object.h"

namespace Engine {
namespace {
int g_nextInstanceId = 1;
}

Object::Object() : _instanceId(g_nextInstanceId++) { ObjectDB::Add(this, _slot, _generation); }

Object::~Object() { ObjectDB::Remove(_slot); }

std::vector<ObjectDB::Entry>& ObjectDB::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

std::vector<uint32_t>& ObjectDB::FreeSlots() {
    static std::vector<uint32_t> freeSlots;
    return freeSlots;
}

void ObjectDB::Add(Object* object, uint32_t& slot, uint32_t& generation) {
    auto& entries = Entries();
    auto& freeSlots = FreeSlots();
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries.size());
        entries.emplace_back();
    }
    entries[slot].object = object;
    generation = entries[slot].generation;
}

void ObjectDB::Remove(uint32_t slot) {
    auto& entries = Entries();
    // Example: an object in slot 3 at generation 1 is freed and the slot moves to generation 2, so
    // handle (3, 1) stays null after reuse.
    entries[slot].object = nullptr;
    // Generation 0 is the empty handle's; skip it on wrap-around.
    if (++entries[slot].generation == 0) entries[slot].generation = 1;
    FreeSlots().push_back(slot);
}

Object* ObjectDB::Resolve(uint32_t slot, uint32_t generation) {
    auto& entries = Entries();
    if (slot >= entries.size()) return nullptr;
    const Entry& entry = entries[slot];
    return entry.generation == generation ? entry.object : nullptr;
}

size_t ObjectDB::LiveCount() { return Entries().size() - FreeSlots().size(); }

}  // namespace Engine
