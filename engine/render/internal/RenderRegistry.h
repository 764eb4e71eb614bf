// The enabled renderers, cameras and lights, kept by their own enable and disable callbacks so a
// frame need not search the scene for them. Internal to engine/render.
#pragma once

#include <algorithm>
#include <vector>

namespace Engine {

// Items register while active and enabled. Removal swaps the last item in, so the order is not
// creation order; callers that need an order sort (by instance id for ties).
template <class T>
class RenderRegistry {
public:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    static void Add(T* item) {
        auto& items = Items();
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    static void Remove(T* item) {
        auto& items = Items();
        auto it = std::find(items.begin(), items.end(), item);
        if (it == items.end()) return;
        *it = items.back();
        items.pop_back();
    }
};

}  // namespace Engine
