// Reads and writes the JSON text that saved maps and lists of plain records are kept as.
//
// Reading never throws: text that is not JSON, JSON nested deeper than MAX_DEPTH, or JSON of
// another shape than the one asked for, is a failure whose message says what was wrong and where.
// Writing gives compact text (no blanks or line breaks) and keeps the members of an object in the
// order they were added. The parser behind it stays inside this folder.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Result.h"

namespace Engine {

class Json {
public:
    // Arrays and objects nested deeper than this are refused when read, so that nothing that
    // walks a value read from outside can run out of stack.
    static constexpr int MAX_DEPTH = 64;

    // A JSON value: null, true or false, a number, text, an array, or an object whose members
    // keep the order in which they were first added.
    class Value {
    public:
        Value() = default;
        Value(std::nullptr_t) {}
        // Only a real bool: a pointer must not become true.
        template <std::same_as<bool> B>
        Value(B value) : _data(value) {}
        template <std::integral T>
        requires(!std::same_as<T, bool>) Value(T value) {
            if constexpr (std::is_unsigned_v<T>) {
                if (static_cast<std::uint64_t>(value) > static_cast<std::uint64_t>(INT64_MAX)) {
                    _data = static_cast<std::uint64_t>(value);
                    return;
                }
            }
            _data = static_cast<std::int64_t>(value);
        }
        Value(double value) : _data(value) {}
        Value(std::string value) : _data(std::move(value)) {}
        Value(std::string_view value) : _data(std::string(value)) {}
        Value(const char* value) : _data(std::string(value)) {}

        static Value Object();
        static Value Array();

        bool IsNull() const { return std::holds_alternative<std::nullptr_t>(_data); }
        bool IsBool() const { return std::holds_alternative<bool>(_data); }
        // A whole number (what JSON text writes without a fraction or an exponent).
        bool IsInteger() const {
            return std::holds_alternative<std::int64_t>(_data) || std::holds_alternative<std::uint64_t>(_data);
        }
        bool IsString() const { return std::holds_alternative<std::string>(_data); }
        bool IsArray() const { return std::holds_alternative<ItemList>(_data); }
        bool IsObject() const { return std::holds_alternative<MemberList>(_data); }
        // "null", "boolean", "number", "string", "array" or "object", for messages.
        std::string_view TypeName() const;

        // The value when it is of that kind; false, 0 or empty otherwise. AsInt64 also gives 0 for
        // a whole number above the range of int64 (IsInt64 tells).
        bool AsBool() const;
        bool IsInt64() const { return std::holds_alternative<std::int64_t>(_data); }
        std::int64_t AsInt64() const;
        const std::string& AsString() const;

        // The member `name`, added as null when missing; a null value becomes an empty object
        // first. Setting a member that exists replaces it in its place.
        Value& operator[](std::string_view name);
        // The member `name`, or null when this is no object or has no such member.
        const Value* Find(std::string_view name) const;

        // Appends to an array and returns the item in place; a null value becomes an empty array
        // first.
        Value& Push(Value item);
        // The items of an array or the members of an object; 0 for anything else.
        std::size_t Size() const;
        // Item `index` of an array [0, Size()).
        const Value& At(std::size_t index) const { return std::get<ItemList>(_data).at(index); }
        // The members of an object in their order; empty for anything else.
        const std::vector<std::pair<std::string, Value>>& Members() const;

        // Calls `visitor` with what the value holds: std::nullptr_t, bool, std::int64_t,
        // std::uint64_t (whole numbers above the range of int64 only), double, std::string,
        // std::vector<Value> (an array) or std::vector<std::pair<std::string, Value>> (an object).
        template <typename Visitor>
        decltype(auto) Visit(Visitor&& visitor) const {
            return std::visit(std::forward<Visitor>(visitor), _data);
        }

    private:
        using ItemList = std::vector<Value>;
        using MemberList = std::vector<std::pair<std::string, Value>>;

        std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string, ItemList, MemberList>
            _data;
    };

    static Result<Value> Parse(std::string_view text);

    // Bytes in strings that are not UTF-8 are written as U+FFFD rather than failing the write.
    static std::string ToText(const Value& value);
    // Anything a Value can be made from (see ToValue).
    template <typename T>
    static std::string ToText(const T& value) {
        return ToText(ToValue(value));
    }
    // Numbers, booleans and text as themselves; maps with text keys as objects; vectors as arrays;
    // a record through `void ToJson(Json::Value&, const Record&)` declared beside it.
    template <typename T>
    static Value ToValue(const T& value);

    // A JSON object whose members are all integers within the range of int.
    static Result<std::map<std::string, int>> ReadIntMap(std::string_view text);
    // A JSON object whose members are all true or false (not 0 or 1).
    static Result<std::map<std::string, bool>> ReadBoolMap(std::string_view text);

    // A JSON array read item by item: `readItem(const Value&)` returns Result<T>, and the first
    // item that fails fails the whole list, its index in the message.
    template <typename T, typename ReadItem>
    static Result<std::vector<T>> ReadList(std::string_view text, ReadItem readItem);

    // Members of a record, for use inside a readItem: present and of the right type, or a failure
    // naming the member. IntMember also requires the range of int.
    static Result<int> IntMember(const Value& record, std::string_view name);
    static Result<std::string> StringMember(const Value& record, std::string_view name);
};

template <typename T>
Json::Value Json::ToValue(const T& value) {
    if constexpr (std::is_constructible_v<Value, const T&>) {
        return Value(value);
    } else if constexpr (requires { typename T::mapped_type; }) {
        Value object = Value::Object();
        for (const auto& [key, member] : value) object[std::string_view(key)] = ToValue(member);
        return object;
    } else if constexpr (requires {
                             value.begin();
                             value.end();
                         }) {
        Value array = Value::Array();
        for (const auto& item : value) array.Push(ToValue(item));
        return array;
    } else {
        Value record;
        ToJson(record, value);
        return record;
    }
}

template <typename T, typename ReadItem>
Result<std::vector<T>> Json::ReadList(std::string_view text, ReadItem readItem) {
    using ListResult = Result<std::vector<T>>;
    Result<Value> parsed = Parse(text);
    if (!parsed.IsOk()) return ListResult::Failure(parsed.Error());
    const Value& list = parsed.Value();
    if (!list.IsArray()) return ListResult::Failure("expected a JSON array, found " + std::string(list.TypeName()));
    std::vector<T> items;
    items.reserve(list.Size());
    for (std::size_t index = 0; index < list.Size(); ++index) {
        Result<T> item = readItem(list.At(index));
        if (!item.IsOk()) return ListResult::Failure("item " + std::to_string(index) + ": " + item.Error());
        items.push_back(std::move(item).Value());
    }
    return ListResult::Success(std::move(items));
}

}  // namespace Engine
