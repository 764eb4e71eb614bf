// Reads and writes the JSON text that saved maps and lists of plain records are kept as.
//
// Reading never throws: text that is not JSON, or JSON of another shape than the one asked for,
// is a failure whose message says what was wrong and where. Writing gives compact text (no blanks
// or line breaks) and keeps the members of an object in the order they were added.
#pragma once

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

namespace Engine {

class Json {
public:
    // Members stay in insertion order, so a record is written in the order its writer adds them.
    // A record type takes part by declaring `void to_json(Json::Value&, const Record&)` beside it.
    using Value = nlohmann::ordered_json;

    static Result<Value> Parse(std::string_view text);

    // Bytes in strings that are not UTF-8 are written as U+FFFD rather than failing the write.
    static std::string ToText(const Value& value);
    // Anything a Value can be made from: maps with text keys, vectors, records with to_json.
    template <typename T>
    static std::string ToText(const T& value) {
        return ToText(Value(value));
    }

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

template <typename T, typename ReadItem>
Result<std::vector<T>> Json::ReadList(std::string_view text, ReadItem readItem) {
    using ListResult = Result<std::vector<T>>;
    Result<Value> parsed = Parse(text);
    if (!parsed.IsOk()) return ListResult::Failure(parsed.Error());
    const Value& list = parsed.Value();
    if (!list.is_array()) return ListResult::Failure(std::string("expected a JSON array, found ") + list.type_name());
    std::vector<T> items;
    items.reserve(list.size());
    for (std::size_t index = 0; index < list.size(); ++index) {
        Result<T> item = readItem(list[index]);
        if (!item.IsOk()) return ListResult::Failure("item " + std::to_string(index) + ": " + item.Error());
        items.push_back(std::move(item).Value());
    }
    return ListResult::Success(std::move(items));
}

}  // namespace Engine
