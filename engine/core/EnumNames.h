// Enumerations declared together with the names of their values, so that turning a value into text
// and back cannot drift from the declaration.
//
// ENGINE_NAMED_ENUM(Name, A, B = 5, C); at namespace scope declares `enum class Name : int` with those
// enumerators, plus the one hook that Engine::EnumNames reads (EngineEnumList, found by argument-
// dependent lookup). ENGINE_NAMED_NESTED_ENUM(Name, ...); does the same inside a class, the hook being a
// hidden friend. Initialisers must be plain decimal literals and no two names may share a value, since
// either would break the round trip; such a list fails to compile where its names are first used. No
// ToString is declared next to the enum, because it would hide every other ToString for code in that
// namespace: call Engine::ToString.
//
// Engine::EnumNames<E> holds the rest: COUNT, Values() and Names() in declaration order, ToString (empty
// for a value that was never declared), Parse (exact and case-sensitive; anything else is nullopt),
// FromInt and IndexOf; the free functions below forward to it. Everything is constexpr with no run-time
// state. The names are worked out only where they are used, so including an enum costs no more than a
// plain enum class.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace Engine {
namespace EnumNamesDetail {

// The enumerator list as the preprocessor wrote it ("A, B = 5, C").
struct List {
    const char* text;
};

constexpr bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsIdentifierChar(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Number of enumerators in a stringified list: one more than its commas, less a trailing comma, which
// the enum allows too. A malformed list is caught by ParseEntries.
constexpr std::size_t CountEntries(const char* list) {
    std::size_t commas = 0;
    char last = 0;
    for (const char* c = list; *c != 0; ++c) {
        if (*c == ',') ++commas;
        if (!IsSpace(*c)) last = *c;
    }
    if (last == 0) return 0;
    return last == ',' ? commas : commas + 1;
}

struct ParseResult {
    bool valid = true;
    bool contiguous = true;  // values are 0, 1, 2, ... in declaration order
};

// Splits the stringified list into `count` names and values, counting on from the previous value as
// the compiler does. Invalid when an entry is not `name` or `name = literal` with a plain decimal
// literal (anything else the compiler might read differently from us), a value leaves the range of
// int, the list does not hold exactly `count` entries, or two names share a value. Not a template, so
// that it is compiled once however many enumerations there are.
constexpr ParseResult ParseEntries(const char* list, std::string_view* names, int* values, std::size_t count) {
    ParseResult result;
    std::size_t index = 0;
    long long next = 0;
    const char* c = list;
    while (true) {
        while (IsSpace(*c)) ++c;
        if (*c == 0) {
            // Empty list, or a trailing comma.
            if (index == 0) result.valid = false;
            break;
        }
        const char* nameStart = c;
        if (IsDigit(*c)) result.valid = false;
        while (IsIdentifierChar(*c)) ++c;
        std::string_view name(nameStart, static_cast<std::size_t>(c - nameStart));
        if (name.empty()) result.valid = false;
        while (IsSpace(*c)) ++c;
        long long value = next;
        if (*c == '=') {
            ++c;
            while (IsSpace(*c)) ++c;
            bool negative = *c == '-';
            if (*c == '-' || *c == '+') ++c;
            while (IsSpace(*c)) ++c;
            if (!IsDigit(*c)) result.valid = false;
            long long magnitude = 0;
            for (; IsDigit(*c); ++c) {
                if (magnitude <= 2147483648LL) magnitude = magnitude * 10 + (*c - '0');
            }
            value = negative ? -magnitude : magnitude;
            while (IsSpace(*c)) ++c;
        }
        if (*c != ',' && *c != 0) {
            result.valid = false;
            while (*c != ',' && *c != 0) ++c;
        }
        if (value < -2147483648LL || value > 2147483647LL) result.valid = false;
        if (value != static_cast<long long>(index)) result.contiguous = false;
        if (index < count) {
            names[index] = name;
            values[index] = static_cast<int>(value);
        }
        ++index;
        next = value + 1;
        if (*c == 0) break;
        ++c;
    }
    if (index != count) result.valid = false;
    for (std::size_t i = 0; i < count && result.valid; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            if (values[i] == values[j]) result.valid = false;
        }
    }
    return result;
}

template <typename E, std::size_t N>
struct Table {
    std::array<std::string_view, N> names{};
    std::array<E, N> values{};
    ParseResult parsed;
};

template <typename E, std::size_t N>
constexpr Table<E, N> ParseList(const char* list) {
    Table<E, N> table;
    int values[N > 0 ? N : 1] = {};
    table.parsed = ParseEntries(list, table.names.data(), values, N);
    for (std::size_t i = 0; i < N; ++i) table.values[i] = static_cast<E>(values[i]);
    return table;
}

}  // namespace EnumNamesDetail

// An enumeration declared with ENGINE_NAMED_ENUM or ENGINE_NAMED_NESTED_ENUM.
template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) {
    requires std::is_same_v<decltype(EngineEnumList(value)), EnumNamesDetail::List>;
};

template <NamedEnum E>
class EnumNames {
    static constexpr const char* LIST = EngineEnumList(E{}).text;
    static constexpr auto TABLE = EnumNamesDetail::ParseList<E, EnumNamesDetail::CountEntries(LIST)>(LIST);
    static_assert(TABLE.parsed.valid, "named enumerations take names with plain decimal values, each value once");

public:
    static constexpr std::size_t COUNT = TABLE.names.size();

    // True when the values are 0, 1, 2, ... in declaration order, so a value is its own index.
    static constexpr bool IS_CONTIGUOUS = TABLE.parsed.contiguous;

    static constexpr const std::array<E, COUNT>& Values() { return TABLE.values; }
    static constexpr const std::array<std::string_view, COUNT>& Names() { return TABLE.names; }

    // Position in declaration order; COUNT for a value that was never declared.
    static constexpr std::size_t IndexOf(E value) {
        int raw = static_cast<int>(value);
        if constexpr (IS_CONTIGUOUS) {
            return raw >= 0 && static_cast<std::size_t>(raw) < COUNT ? static_cast<std::size_t>(raw) : COUNT;
        } else {
            for (std::size_t i = 0; i < COUNT; ++i) {
                if (static_cast<int>(TABLE.values[i]) == raw) return i;
            }
            return COUNT;
        }
    }

    static constexpr bool IsDefined(E value) { return IndexOf(value) < COUNT; }

    // The value's name; empty for a value that was never declared (a stray cast), which no name is.
    static constexpr std::string_view ToString(E value) {
        std::size_t index = IndexOf(value);
        return index < COUNT ? TABLE.names[index] : std::string_view{};
    }

    // Exactly one of the names, same case, no surrounding space; anything else is nullopt.
    static constexpr std::optional<E> Parse(std::string_view text) {
        for (std::size_t i = 0; i < COUNT; ++i) {
            if (TABLE.names[i] == text) return TABLE.values[i];
        }
        return std::nullopt;
    }

    // For integers that come from outside (saved data, the network): nullopt unless declared.
    static constexpr std::optional<E> FromInt(int value) {
        E candidate = static_cast<E>(value);
        if (IsDefined(candidate)) return candidate;
        return std::nullopt;
    }
};

template <NamedEnum E>
constexpr std::string_view ToString(E value) {
    return EnumNames<E>::ToString(value);
}

template <NamedEnum E>
constexpr std::optional<E> Parse(std::string_view text) {
    return EnumNames<E>::Parse(text);
}

// Leaves `out` untouched when the text is not a name.
template <NamedEnum E>
constexpr bool TryParse(std::string_view text, E& out) {
    std::optional<E> parsed = EnumNames<E>::Parse(text);
    if (parsed) out = *parsed;
    return parsed.has_value();
}

template <NamedEnum E>
constexpr std::optional<E> FromInt(int value) {
    return EnumNames<E>::FromInt(value);
}

template <NamedEnum E>
constexpr int ToInt(E value) {
    return static_cast<int>(value);
}

template <NamedEnum E>
constexpr const auto& EnumValues() {
    return EnumNames<E>::Values();
}

template <NamedEnum E>
constexpr std::size_t EnumCount() {
    return EnumNames<E>::COUNT;
}

}  // namespace Engine

// `friendKeyword` is empty at namespace scope and `friend` in a class, where the hook becomes a hidden
// friend that argument-dependent lookup still finds. The trailing static_assert only asks for the `;`.
#define ENGINE_NAMED_ENUM_DECLARE_(friendKeyword, Name, ...)                                                \
    enum class Name : int { __VA_ARGS__ };                                                                  \
    friendKeyword constexpr ::Engine::EnumNamesDetail::List EngineEnumList(Name) { return {#__VA_ARGS__}; } \
    static_assert(true)

#define ENGINE_NAMED_ENUM(Name, ...) ENGINE_NAMED_ENUM_DECLARE_(, Name, __VA_ARGS__)
#define ENGINE_NAMED_NESTED_ENUM(Name, ...) ENGINE_NAMED_ENUM_DECLARE_(friend, Name, __VA_ARGS__)
