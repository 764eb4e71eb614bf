// Read-only map keyed by a named enumeration and built at compile time; the design tables are made of it.
#pragma once

#include "engine/core/EnumNames.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <type_traits>

namespace Attributes {

namespace EnumMapDetail {
// Not constexpr on purpose: a table whose data reaches either one fails to compile.
void ReportBadEntry(std::string_view key);
void ReportMissingKey(std::string_view key);
}  // namespace EnumMapDetail

template <Engine::NamedEnum K, typename V>
class EnumMap {
public:
    struct Entry {
        K Key{};
        V Value{};
    };

    constexpr EnumMap() { _slots.fill(ABSENT); }

    // A key written twice, or one that was never declared, is refused.
    constexpr EnumMap(std::initializer_list<Entry> entries) : EnumMap() {
        for (const Entry& entry : entries) Add(entry.Key, entry.Value);
    }

    // For building a table in a constant expression; the tables themselves are const.
    constexpr void Add(K key, V value) {
        std::size_t index = Engine::EnumNames<K>::IndexOf(key);
        if (index >= CAPACITY || _slots[index] != ABSENT) {
            EnumMapDetail::ReportBadEntry(Engine::ToString(key));
            return;
        }
        _slots[index] = _size;
        _entries[_size++] = Entry{key, value};
    }

    constexpr bool Contains(K key) const { return Find(key) != nullptr; }

    // nullptr when the key has no entry.
    constexpr const V* Find(K key) const {
        std::size_t index = Engine::EnumNames<K>::IndexOf(key);
        if (index >= CAPACITY || _slots[index] == ABSENT) return nullptr;
        return &_entries[_slots[index]].Value;
    }

    // For keys the table is known to hold. A missing key is a programming error; it is logged and
    // answered with a value-initialised V so that the game carries on.
    constexpr const V& operator[](K key) const {
        if (const V* value = Find(key)) return *value;
        EnumMapDetail::ReportMissingKey(Engine::ToString(key));
        return MISSING;
    }

    constexpr std::size_t Size() const { return _size; }
    constexpr bool Empty() const { return _size == 0; }

    // Entries in the order they were written.
    constexpr const Entry* begin() const { return _entries.data(); }
    constexpr const Entry* end() const { return _entries.data() + _size; }

private:
    static constexpr std::size_t CAPACITY = Engine::EnumNames<K>::COUNT;
    static constexpr std::size_t ABSENT = CAPACITY;
    static constexpr V MISSING{};

    std::array<Entry, CAPACITY> _entries{};
    std::array<std::size_t, CAPACITY> _slots{};
    std::size_t _size = 0;
};

namespace EnumMapDetail {
template <typename T>
struct Unwrap {
    using Type = T;
};
template <typename T>
struct Unwrap<std::optional<T>> {
    using Type = T;
};
}  // namespace EnumMapDetail

// One column of a table written row by row, as a map from each row's key to its value in that column.
// A column of std::optional leaves out the rows that hold none.
template <typename Row, std::size_t N, Engine::NamedEnum K, typename M>
constexpr auto MapColumn(const Row (&rows)[N], K Row::*key, M Row::*column) {
    using V = typename EnumMapDetail::Unwrap<M>::Type;
    EnumMap<K, V> map;
    for (const Row& row : rows) {
        if constexpr (std::is_same_v<V, M>) {
            map.Add(row.*key, row.*column);
        } else if ((row.*column).has_value()) {
            map.Add(row.*key, *(row.*column));
        }
    }
    return map;
}

}  // namespace Attributes
