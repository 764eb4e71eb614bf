// The enabled renderers, cameras and lights, kept by their own enable and disable callbacks so a
// frame need not search the scene for them. Internal to engine/render.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Engine {

// Items register while active and enabled. Removal swaps the last item in, so the order is not
// creation order; callers that need an order sort (by instance id for ties). Each item's place is
// kept beside the list, so a floor that enables or destroys thousands of renderers does not search
// the list for each one.
template <class T>
class RenderRegistry {
public:
    static const std::vector<T*>& Items() { return Shared().items; }
    static void Add(T* item) {
        State& s = Shared();
        if (!s.places.emplace(item, s.items.size()).second) return;
        s.items.push_back(item);
    }
    static void Remove(T* item) {
        State& s = Shared();
        auto found = s.places.find(item);
        if (found == s.places.end()) return;
        const size_t at = found->second;
        s.places.erase(found);
        T* last = s.items.back();
        s.items.pop_back();
        if (last != item) {
            s.items[at] = last;
            s.places[last] = at;
        }
    }

private:
    struct State {
        std::vector<T*> items;
        std::unordered_map<const T*, size_t> places;
    };
    static State& Shared() {
        static State state;
        return state;
    }
};

}  // namespace Engine
