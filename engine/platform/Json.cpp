#include "engine/platform/Json.h"

#include <cstdint>
#include <limits>

namespace Engine {
namespace {

// Integers only: a fraction or an exponent in a saved count means the text is not ours.
Result<int> AsInt(const Json::Value& value, const std::string& what) {
    if (!value.is_number_integer()) {
        return Result<int>::Failure(what + " must be an integer, found " + value.type_name());
    }
    const bool inRange =
        value.is_number_unsigned()
            ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                  value.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!inRange) return Result<int>::Failure(what + " is out of range: " + value.dump());
    return Result<int>::Success(static_cast<int>(value.get<std::int64_t>()));
}

Result<Json::Value> ParseObject(std::string_view text) {
    Result<Json::Value> parsed = Json::Parse(text);
    if (parsed.IsOk() && !parsed.Value().is_object()) {
        return Result<Json::Value>::Failure(std::string("expected a JSON object, found ") +
                                            parsed.Value().type_name());
    }
    return parsed;
}

std::string MemberName(std::string_view name) { return "member \"" + std::string(name) + "\""; }

}  // namespace

Result<Json::Value> Json::Parse(std::string_view text) {
    try {
        return Result<Value>::Success(Value::parse(text.begin(), text.end()));
    } catch (const nlohmann::json::exception& error) {
        return Result<Value>::Failure(std::string("not valid JSON: ") + error.what());
    }
}

std::string Json::ToText(const Value& value) { return value.dump(-1, ' ', false, Value::error_handler_t::replace); }

Result<std::map<std::string, int>> Json::ReadIntMap(std::string_view text) {
    using MapResult = Result<std::map<std::string, int>>;
    Result<Value> parsed = ParseObject(text);
    if (!parsed.IsOk()) return MapResult::Failure(parsed.Error());
    std::map<std::string, int> map;
    for (const auto& [key, value] : parsed.Value().items()) {
        Result<int> number = AsInt(value, MemberName(key));
        if (!number.IsOk()) return MapResult::Failure(number.Error());
        map.emplace(key, number.Value());
    }
    return MapResult::Success(std::move(map));
}

Result<std::map<std::string, bool>> Json::ReadBoolMap(std::string_view text) {
    using MapResult = Result<std::map<std::string, bool>>;
    Result<Value> parsed = ParseObject(text);
    if (!parsed.IsOk()) return MapResult::Failure(parsed.Error());
    std::map<std::string, bool> map;
    for (const auto& [key, value] : parsed.Value().items()) {
        if (!value.is_boolean()) {
            return MapResult::Failure(MemberName(key) + " must be true or false, found " + value.type_name());
        }
        map.emplace(key, value.get<bool>());
    }
    return MapResult::Success(std::move(map));
}

Result<int> Json::IntMember(const Value& record, std::string_view name) {
    if (!record.is_object()) return Result<int>::Failure(std::string("expected an object, found ") + record.type_name());
    const auto found = record.find(std::string(name));
    if (found == record.end()) return Result<int>::Failure(MemberName(name) + " is missing");
    return AsInt(*found, MemberName(name));
}

Result<std::string> Json::StringMember(const Value& record, std::string_view name) {
    using TextResult = Result<std::string>;
    if (!record.is_object()) return TextResult::Failure(std::string("expected an object, found ") + record.type_name());
    const auto found = record.find(std::string(name));
    if (found == record.end()) return TextResult::Failure(MemberName(name) + " is missing");
    if (!found->is_string()) {
        return TextResult::Failure(MemberName(name) + " must be a string, found " + found->type_name());
    }
    return TextResult::Success(found->get<std::string>());
}

}  // namespace Engine
