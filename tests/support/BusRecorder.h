// Records which bus events were raised, in order, with their arguments as text, for tests to check.
//
//     Testing::BusRecorder bus(EventEmitter::OnStateChange, EventEmitter::OnSound);
//     ... act ...
//     EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnSound(Click)", "OnStateChange(Menu)"}));
//
// Arguments are written positionally: enumerations by name, bool as true/false, numbers as they read
// back, vectors as "(x, y, z)", objects by name ("null" for none), a record and a map field by field.
// It listens from Watch until it is destroyed, so a test that fails midway leaves nothing subscribed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "game/core/Core/EventEmitter.h"

namespace Testing {

class BusRecorder {
public:
    struct Entry {
        std::string event;              // "OnStateChange"
        std::vector<std::string> args;  // {"Menu"}

        // "OnStateChange(Menu)", "OnJump()".
        std::string Text() const {
            std::string text = event + "(";
            for (size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + args[i];
            return text + ")";
        }
    };

    BusRecorder() = default;
    template <class... Events>
    explicit BusRecorder(Events&... events) {
        (Watch(events), ...);
    }
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;
    ~BusRecorder() {
        for (auto& detach : _detach) detach();
    }

    template <class... Args>
    void Watch(Core::BusEvent<Args...>& event) {
        const char* name = event.Name();
        event.Add(Id(), [this, name](Args... args) { _entries.push_back({name, {ArgText(args)...}}); });
        _detach.push_back([this, &event] { event.Remove(Id()); });
    }

    const std::vector<Entry>& Entries() const { return _entries; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Entry& entry : _entries) texts.push_back(entry.Text());
        return texts;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Entry& entry : _entries) names.push_back(entry.event);
        return names;
    }
    void Clear() { _entries.clear(); }

    static std::string ArgText(int value) { return std::to_string(value); }
    static std::string ArgText(bool value) { return value ? "true" : "false"; }
    static std::string ArgText(float value) { return Engine::ToString(Engine::FormatArg(value)); }
    static std::string ArgText(const std::string& value) { return value; }
    template <Engine::NamedEnum E>
    static std::string ArgText(E value) {
        std::string_view name = Engine::ToString(value);
        return name.empty() ? std::to_string(static_cast<int>(value)) : std::string(name);
    }
    static std::string ArgText(Engine::Vector2 value) { return "(" + ArgText(value.x) + ", " + ArgText(value.y) + ")"; }
    static std::string ArgText(Engine::Vector3 value) {
        return "(" + ArgText(value.x) + ", " + ArgText(value.y) + ", " + ArgText(value.z) + ")";
    }
    static std::string ArgText(const Engine::GameObject* object) { return object ? object->name() : "null"; }
    static std::string ArgText(const Types::BpItem& item) {
        return "{" + ArgText(item.Level) + ", " + ArgText(item.Type) + ", " + ArgText(item.Character) + ", " +
               ArgText(item.Skin) + ", " + ArgText(item.Mechanic) + "}";
    }
    static std::string ArgText(const Core::EventEmitter::TargetsMap& map) {
        std::string text = "{";
        for (const auto& [id, seen] : map) {
            if (text.size() > 1) text += ", ";
            text += std::to_string(id) + ": " + ArgText(seen);
        }
        return text + "}";
    }

private:
    Engine::ListenerId Id() const { return Engine::ListenerId::Keyed(this, 0); }

    std::vector<Entry> _entries;
    std::vector<std::function<void()>> _detach;
};

}  // namespace Testing
