/*
 * Turns JSON text into a tree of Json::Value and back, with nlohmann's library doing the parsing
 * and the printing. Parse runs that parser in its event mode on a ValueBuilder, whose callbacks
 * place each value straight into the tree. The map readers parse an object and walk its members,
 * while the record readers take a value already parsed and look up one member. Text or shapes that
 * do not fit come back as a failed Result. Writing copies the tree into an ordered nlohmann
 * document and dumps that.
 */
#include "engine/platform/Json.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace Engine {
namespace {

using Parsed = nlohmann::ordered_json;

// Builds a Value while nlohmann's parser walks the text, with no recursion of our own, and stops
// at the first error or at an array or object nested deeper than Json::MAX_DEPTH.
class ValueBuilder {
public:
    Json::Value root;
    // Stays empty unless a callback refuses the input; Parse reads it after the parser has
    // stopped.
    std::string error;

    // The parser calls these as it meets each token; returning true lets it go on, false ends the
    // parse at once.
    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(Parsed::number_integer_t value) { return Add(value); }
    bool number_unsigned(Parsed::number_unsigned_t value) { return Add(value); }
    bool number_float(Parsed::number_float_t value, const Parsed::string_t&) { return Add(value); }
    bool string(Parsed::string_t& value) { return Add(std::move(value)); }
    bool binary(Parsed::binary_t&) {
        error = "not valid JSON: binary data";
        return false;
    }
    // The size argument is ignored: JSON text does not announce how many members or items follow.
    bool start_object(std::size_t) { return Open(Json::Value::Object()); }
    bool key(Parsed::string_t& name) {
        // Held until the member's value arrives, since the parser reports the two in separate
        // calls.
        _key = std::move(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::Value::Array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& failure) {
        error = std::string("not valid JSON: ") + failure.what();
        return false;
    }

private:
    // Where the next value goes: the root, the open array, or the member named by the last key.
    Json::Value& Slot() {
        // With no container open, the value is the whole document.
        if (_open.empty()) return root;
        Json::Value& container = *_open.back();
        // An array grows by a null that the caller then overwrites. For an object, a repeated key
        // finds the member already there, so the last value wins in the first one's place:
        // {"a":1,"b":2,"a":3} gives a=3, then b=2.
        return container.IsArray() ? container.Push(nullptr) : container[_key];
    }
    bool Add(Json::Value value) {
        Slot() = std::move(value);
        return true;
    }
    bool Open(Json::Value container) {
        // Checked before the new container is counted: with 64 already open, the 65th level is
        // refused, and 64 levels pass.
        if (_open.size() >= static_cast<std::size_t>(Json::MAX_DEPTH)) {
            error = "not valid JSON: arrays and objects nested deeper than " + std::to_string(Json::MAX_DEPTH);
            return false;
        }
        // Must come before the push below, because Slot places the value in the innermost open
        // container, which is still the parent here.
        Json::Value& slot = Slot();
        slot = std::move(container);
        // An open container's parent takes no other value until it closes, so the pointer holds.
        _open.push_back(&slot);
        return true;
    }
    bool Close() {
        _open.pop_back();
        return true;
    }

    // The containers still open, outermost first, pointing into the tree under root; the last one
    // receives the next value.
    std::vector<Json::Value*> _open;
    std::string _key;
};

// Bounded by MAX_DEPTH for anything read; values built in code are shallow.
Parsed ToParsed(const Json::Value& value) {
    return value.Visit([](const auto& held) -> Parsed {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::vector<Json::Value>>) {
            Parsed array = Parsed::array();
            for (const Json::Value& item : held) array.push_back(ToParsed(item));
            return array;
        } else if constexpr (std::is_same_v<Held, std::vector<std::pair<std::string, Json::Value>>>) {
            Parsed object = Parsed::object();
            for (const auto& [name, member] : held) object[name] = ToParsed(member);
            return object;
        } else {
            return Parsed(held);
        }
    });
}

// Integers only: a fraction or an exponent in a saved count means the text is not ours.
Result<int> AsInt(const Json::Value& value, const std::string& what) {
    // The test is on how the number was written, not its worth: 3.0 and 1e3 are read as doubles
    // and fail here, though both are whole.
    if (!value.IsInteger()) {
        return Result<int>::Failure(what + " must be an integer, found " + std::string(value.TypeName()));
    }
    // IsInt64 has to be asked first: for a number above the int64 range AsInt64 gives 0, which
    // would pass the two comparisons. So 2147483647 is accepted, and 2147483648 is reported as out
    // of range.
    const bool inRange = value.IsInt64() && value.AsInt64() >= std::numeric_limits<int>::min() &&
                         value.AsInt64() <= std::numeric_limits<int>::max();
    if (!inRange) return Result<int>::Failure(what + " is out of range: " + Json::ToText(value));
    return Result<int>::Success(static_cast<int>(value.AsInt64()));
}

Result<Json::Value> ParseObject(std::string_view text) {
    Result<Json::Value> parsed = Json::Parse(text);
    if (parsed.IsOk() && !parsed.Value().IsObject()) {
        return Result<Json::Value>::Failure("expected a JSON object, found " + std::string(parsed.Value().TypeName()));
    }
    return parsed;
}

std::string MemberName(std::string_view name) { return "member \"" + std::string(name) + "\""; }

// The member `name` of `record`, or a failure saying why there is none.
Result<const Json::Value*> Member(const Json::Value& record, std::string_view name) {
    using MemberResult = Result<const Json::Value*>;
    if (!record.IsObject()) return MemberResult::Failure("expected an object, found " + std::string(record.TypeName()));
    // The pointer leads into `record`, so it holds only while that record lives unchanged. A
    // member that is present but null counts as found and is left to the caller's type check.
    const Json::Value* found = record.Find(name);
    if (!found) return MemberResult::Failure(MemberName(name) + " is missing");
    return MemberResult::Success(found);
}

// Accessors return these by reference when the value is of another kind, so they must outlive the
// call.
const std::string EMPTY_TEXT;
const std::vector<std::pair<std::string, Json::Value>> NO_MEMBERS;

}  // namespace

Json::Value Json::Value::Object() {
    Value object;
    object._data = MemberList{};
    return object;
}

Json::Value Json::Value::Array() {
    Value array;
    array._data = ItemList{};
    return array;
}

std::string_view Json::Value::TypeName() const {
    if (IsNull()) return "null";
    if (IsBool()) return "boolean";
    if (IsString()) return "string";
    if (IsArray()) return "array";
    if (IsObject()) return "object";
    return "number";
}

// The kind is tested before std::get, which would throw on a mismatch.
bool Json::Value::AsBool() const { return IsBool() && std::get<bool>(_data); }

std::int64_t Json::Value::AsInt64() const { return IsInt64() ? std::get<std::int64_t>(_data) : 0; }

const std::string& Json::Value::AsString() const { return IsString() ? std::get<std::string>(_data) : EMPTY_TEXT; }

Json::Value& Json::Value::operator[](std::string_view name) {
    if (IsNull()) _data = MemberList{};
    // Throws std::bad_variant_access when the value is neither null nor an object.
    MemberList& members = std::get<MemberList>(_data);
    for (auto& [memberName, member] : members) {
        if (memberName == name) return member;
    }
    // Adding a member may move the others in memory, so references from earlier calls on this
    // object must not be kept across it.
    return members.emplace_back(std::string(name), Value()).second;
}

const Json::Value* Json::Value::Find(std::string_view name) const {
    if (!IsObject()) return nullptr;
    for (const auto& [memberName, member] : std::get<MemberList>(_data)) {
        if (memberName == name) return &member;
    }
    return nullptr;
}

Json::Value& Json::Value::Push(Value item) {
    if (IsNull()) _data = ItemList{};
    // Like operator[], throws on a value of another kind, and may invalidate references to earlier
    // items.
    return std::get<ItemList>(_data).emplace_back(std::move(item));
}

std::size_t Json::Value::Size() const {
    if (IsArray()) return std::get<ItemList>(_data).size();
    if (IsObject()) return std::get<MemberList>(_data).size();
    return 0;
}

const std::vector<std::pair<std::string, Json::Value>>& Json::Value::Members() const {
    return IsObject() ? std::get<MemberList>(_data) : NO_MEMBERS;
}

Result<Json::Value> Json::Parse(std::string_view text) {
    ValueBuilder builder;
    // Text left over after the first complete value also fails the parse, as does empty text.
    if (!Parsed::sax_parse(text.begin(), text.end(), &builder)) {
        return Result<Value>::Failure(builder.error.empty() ? "not valid JSON" : builder.error);
    }
    return Result<Value>::Success(std::move(builder.root));
}

std::string Json::ToText(const Value& value) {
    // An indent of -1 selects the compact form. A NaN or infinite double is written as null, since
    // JSON has no such numbers.
    return ToParsed(value).dump(-1, ' ', false, Parsed::error_handler_t::replace);
}

Result<std::map<std::string, int>> Json::ReadIntMap(std::string_view text) {
    using MapResult = Result<std::map<std::string, int>>;
    Result<Value> parsed = ParseObject(text);
    if (!parsed.IsOk()) return MapResult::Failure(parsed.Error());
    std::map<std::string, int> map;
    for (const auto& [key, value] : parsed.Value().Members()) {
        Result<int> number = AsInt(value, MemberName(key));
        // One bad member fails the whole map: {"a":1,"b":2.5} yields no map, only the message
        // about "b".
        if (!number.IsOk()) return MapResult::Failure(number.Error());
        // No key can be there already, because repeated names were merged while parsing.
        map.emplace(key, number.Value());
    }
    return MapResult::Success(std::move(map));
}

Result<std::map<std::string, bool>> Json::ReadBoolMap(std::string_view text) {
    using MapResult = Result<std::map<std::string, bool>>;
    Result<Value> parsed = ParseObject(text);
    if (!parsed.IsOk()) return MapResult::Failure(parsed.Error());
    std::map<std::string, bool> map;
    for (const auto& [key, value] : parsed.Value().Members()) {
        if (!value.IsBool()) {
            return MapResult::Failure(MemberName(key) + " must be true or false, found " +
                                      std::string(value.TypeName()));
        }
        map.emplace(key, value.AsBool());
    }
    return MapResult::Success(std::move(map));
}

Result<int> Json::IntMember(const Value& record, std::string_view name) {
    Result<const Value*> found = Member(record, name);
    if (!found.IsOk()) return Result<int>::Failure(found.Error());
    return AsInt(*found.Value(), MemberName(name));
}

Result<std::string> Json::StringMember(const Value& record, std::string_view name) {
    using TextResult = Result<std::string>;
    Result<const Value*> found = Member(record, name);
    if (!found.IsOk()) return TextResult::Failure(found.Error());
    // Checked here because AsString answers empty text for other kinds, which would look like a
    // real empty string.
    if (!found.Value()->IsString()) {
        return TextResult::Failure(MemberName(name) + " must be a string, found " +
                                   std::string(found.Value()->TypeName()));
    }
    return TextResult::Success(found.Value()->AsString());
}

}  // namespace Engine
