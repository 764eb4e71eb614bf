// Authored settings often pair two lists entry by entry (a list of kinds and a list of templates);
// a kind's partner is the entry at the kind's first position.
#pragma once

#include <algorithm>
#include <vector>

namespace Level {

// The partner of `key`, or null when `key` is not listed or its partner list is too short.
template <class K, class V>
const V* FindPaired(const std::vector<K>& keys, const std::vector<V>& values, const K& key) {
    const auto listed = std::find(keys.begin(), keys.end(), key);
    const auto index = static_cast<size_t>(listed - keys.begin());
    if (listed == keys.end() || index >= values.size()) return nullptr;
    return &values[index];
}

}  // namespace Level
