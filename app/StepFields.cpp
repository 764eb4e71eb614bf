#include "app/StepFields.h"

#include <set>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace App {

using nlohmann::json;

struct StepFields::Record {
    struct Node {
        const json* object = nullptr;  // null when the member was not an object (already a fault)
        std::string path;              // what names its fields: "" for the step, "touch." inside "touch"
        std::set<std::string, std::less<>> known;
    };
    std::vector<Node> nodes;
    std::string fault;
};

namespace {

constexpr size_t SHOWN_CHARS = 40;

// A value as a message shows it, cut short: a step may hold anything.
std::string Shown(const json& value) {
    if (value.is_object() || value.is_array()) return std::string("an ") + value.type_name();
    std::string text = value.dump();
    if (text.size() > SHOWN_CHARS) text = text.substr(0, SHOWN_CHARS) + "...";
    return text;
}

std::string Range(int64_t min, int64_t max) { return "from " + std::to_string(min) + " to " + std::to_string(max); }
std::string Range(double min, double max) {
    std::ostringstream text;
    text << "from " << min << " to " << max;
    return text.str();
}

}  // namespace

StepFields StepFields::Of(const void* object) {
    auto record = std::make_shared<Record>();
    record->nodes.push_back({static_cast<const json*>(object), "", {}});
    return StepFields(std::move(record), 0);
}

bool StepFields::Has(std::string_view key) const {
    Record::Node& node = _record->nodes[_node];
    node.known.emplace(key);
    return node.object && node.object->contains(key);
}

std::string StepFields::Name(std::string_view key) const {
    return "'" + _record->nodes[_node].path + std::string(key) + "'";
}

const void* StepFields::Member(std::string_view key, const char* wanted) {
    Record::Node& node = _record->nodes[_node];
    node.known.emplace(key);
    if (!node.object || !_record->fault.empty()) return nullptr;
    auto it = node.object->find(key);
    if (it == node.object->end()) {
        Fault(Name(key) + " is missing: it must be " + wanted);
        return nullptr;
    }
    return &*it;
}

double StepFields::Number(std::string_view key, double min, double max) {
    std::string wanted = "a number " + Range(min, max);
    const json* value = static_cast<const json*>(Member(key, wanted.c_str()));
    if (!value) return min;
    if (!value->is_number() || value->get<double>() < min || value->get<double>() > max) {
        Fault(Name(key) + " must be " + wanted + ", not " + Shown(*value));
        return min;
    }
    return value->get<double>();
}

int64_t StepFields::Integer(std::string_view key, int64_t min, int64_t max) {
    std::string wanted = "a whole number " + Range(min, max);
    const json* value = static_cast<const json*>(Member(key, wanted.c_str()));
    if (!value) return min;
    // Compared in the type the parser chose, so no value is cast out of its range first.
    bool fits = value->is_number_unsigned() ? max >= 0 && value->get<uint64_t>() <= static_cast<uint64_t>(max) &&
                                                  (min <= 0 || value->get<uint64_t>() >= static_cast<uint64_t>(min))
                : value->is_number_integer() ? value->get<int64_t>() >= min && value->get<int64_t>() <= max
                                             : false;
    if (!fits) {
        Fault(Name(key) + " must be " + wanted + ", not " + Shown(*value));
        return min;
    }
    return value->is_number_unsigned() ? static_cast<int64_t>(value->get<uint64_t>()) : value->get<int64_t>();
}

bool StepFields::Flag(std::string_view key) {
    const json* value = static_cast<const json*>(Member(key, "true or false"));
    if (!value) return false;
    if (!value->is_boolean()) {
        Fault(Name(key) + " must be true or false, not " + Shown(*value));
        return false;
    }
    return value->get<bool>();
}

std::string StepFields::Text(std::string_view key) {
    const json* value = static_cast<const json*>(Member(key, "a name in quotes"));
    if (!value) return {};
    if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
        Fault(Name(key) + " must be a name in quotes, not " + Shown(*value));
        return {};
    }
    return value->get<std::string>();
}

StepFields StepFields::Object(std::string_view key) {
    std::string path = _record->nodes[_node].path + std::string(key) + ".";
    const json* value = static_cast<const json*>(Member(key, "an object"));
    if (value && !value->is_object()) {
        Fault(Name(key) + " must be an object, not " + Shown(*value));
        value = nullptr;
    }
    _record->nodes.push_back({value, std::move(path), {}});
    return StepFields(_record, _record->nodes.size() - 1);
}

void StepFields::Fault(std::string message) {
    if (_record->fault.empty()) _record->fault = std::move(message);
}

Engine::Status StepFields::Finish() const {
    if (!_record->fault.empty()) return Engine::Status::Failure(_record->fault);
    for (const Record::Node& node : _record->nodes) {
        if (!node.object) continue;
        for (const auto& [key, value] : node.object->items()) {
            if (node.known.count(key)) continue;
            std::string known;
            for (const std::string& name : node.known) known += (known.empty() ? "" : ", ") + node.path + name;
            return Engine::Status::Failure("unknown field '" + node.path + key + "' (known here: " + known + ")");
        }
    }
    return Engine::Status::Success();
}

}  // namespace App
