#include "game/core/Core/EventEmitter.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"

namespace Core {
namespace {

constexpr std::string_view TRACE_CATEGORY = "bus";

using Fields = std::vector<Engine::TraceField>;

std::string Key(std::string_view key, std::string_view member) {
    std::string text(key);
    text += '.';
    text += member;
    return text;
}

void Put(Fields& out, std::string_view key, int value) { out.push_back(Engine::Field(std::string(key), value)); }
void Put(Fields& out, std::string_view key, bool value) { out.push_back(Engine::Field(std::string(key), value)); }
void Put(Fields& out, std::string_view key, const std::string& value) {
    out.push_back(Engine::Field(std::string(key), value));
}

// By name; a value cast from an integer that names nothing shows as that integer rather than as "".
template <Engine::NamedEnum E>
void Put(Fields& out, std::string_view key, E value) {
    std::string_view name = Engine::ToString(value);
    if (name.empty()) {
        out.push_back(Engine::Field(std::string(key), static_cast<int>(value)));
    } else {
        out.push_back(Engine::Field(std::string(key), name));
    }
}

void Put(Fields& out, std::string_view key, Engine::Vector2 value) {
    out.push_back(Engine::Field(Key(key, "x"), value.x));
    out.push_back(Engine::Field(Key(key, "y"), value.y));
}

void Put(Fields& out, std::string_view key, Engine::Vector3 value) {
    out.push_back(Engine::Field(Key(key, "x"), value.x));
    out.push_back(Engine::Field(Key(key, "y"), value.y));
    out.push_back(Engine::Field(Key(key, "z"), value.z));
}

// Instance ids start at 1, so 0 stands for no object.
void Put(Fields& out, std::string_view key, const Engine::GameObject* object) {
    out.push_back(Engine::Field(std::string(key), object ? object->GetInstanceID() : 0));
    if (object) out.push_back(Engine::Field(Key(key, "name"), object->name()));
}

void Put(Fields& out, std::string_view key, const Types::BpItem& item) {
    Put(out, Key(key, "Level"), item.Level);
    Put(out, Key(key, "Type"), item.Type);
    Put(out, Key(key, "Character"), item.Character);
    Put(out, Key(key, "Skin"), item.Skin);
    Put(out, Key(key, "Mechanic"), item.Mechanic);
}

void Put(Fields& out, std::string_view key, const EventEmitter::TargetsMap& map) {
    for (const auto& [id, seen] : map) Put(out, Key(key, std::to_string(id)), seen);
}

// Formatting happens only here, behind the category check, and out of line: inlined, its set-up would
// slow every Emit down, traced or not.
template <class... Args, class... Values>
[[gnu::cold, gnu::noinline]] void TraceRaise(const BusEvent<Args...>& event, const Values&... values) {
    Fields fields;
    [[maybe_unused]] size_t index = 0;
    (Put(fields, event.ParameterNames()[index++], values), ...);
    fields.push_back(Engine::Field("listeners", event.ListenerCount()));
    Engine::Trace::Emit(TRACE_CATEGORY, event.Name(), std::move(fields));
}

struct ListedEvent {
    void* event;
    void (*clear)(void*);
};

std::vector<ListedEvent>& ListedEvents() {
    static std::vector<ListedEvent> events;
    return events;
}

}  // namespace

namespace Detail {
void ListBusEvent(void* event, void (*clear)(void*)) { ListedEvents().push_back({event, clear}); }
}  // namespace Detail

void EventEmitter::RemoveAllListeners() {
    for (const ListedEvent& listed : ListedEvents()) listed.clear(listed.event);
}

void EventEmitter::RegisterTrace() {
    Engine::Trace::Register(std::string(TRACE_CATEGORY), "every raise of a game event, with its arguments");
}

template <class... Args>
void EventEmitter::Raise(const BusEvent<Args...>& event, std::type_identity_t<Args>... args) {
    // The line goes out before the listeners run, so raises nested inside them follow it in the trace.
    if (Engine::Trace::Enabled(TRACE_CATEGORY)) TraceRaise(event, args...);
    event._event.Raise(args...);
}

// Every event with its names, and its raising operation, from the list.
#define BUS_EVENT(event, emit, ...)                                                         \
    constinit BusEvent<HALVANE_BUS_MAP(HALVANE_BUS_TYPE, __VA_ARGS__)> EventEmitter::event{ \
        #event, {HALVANE_BUS_MAP(HALVANE_BUS_NAME, __VA_ARGS__)}};                          \
    void EventEmitter::emit(HALVANE_BUS_MAP(HALVANE_BUS_DECLARE, __VA_ARGS__)) {            \
        Raise(event __VA_OPT__(, HALVANE_BUS_MAP(HALVANE_BUS_ARGUMENT, __VA_ARGS__)));      \
    }
#include "game/core/Core/BusEvents.h"
#undef BUS_EVENT

}  // namespace Core
