// The game's one event bus: components announce and request things here instead of calling each other.
//
// Each event is a static `BusEvent` member, spelled as the game has always spelled it (OnBpRooomIndexSet
// included), and has exactly one raising operation, Emit + the event's word unless its line says
// otherwise. Both are declared by one line of BusEvents.h, which says what each event carries:
//
//     EventEmitter::OnStateChange.Add(this, &Menu::HandleStateChange);     // in OnEnable / a screen's show
//     EventEmitter::OnStateChange.Remove(this, &Menu::HandleStateChange);  // in OnDisable / its hide
//     EventEmitter::EmitStateChange(Types::State::Menu);
//
// Only the Emit operations raise, so every raise shows in the "bus" trace. A listener is an owner plus a
// member function (or a free function), and removal matches by that identity: remove with the same owner
// and method you added, no handle to keep. Adding twice lists the listener twice; Remove takes the last
// equal one. A raise calls exactly the listeners listed when it began, in the order they were added: one
// added or removed meanwhile (by a listener, or by a nested raise) counts from the next raise. A listener
// that throws ends that raise there and the exception reaches the raiser; the bus catches nothing.
//
// Nothing ever clears the lists: they outlive scene loads, so every owner must remove what it added
// before it goes away (a listener left behind calls into a freed object). Main thread only.
//
// Cost: a raise with no listener is one test plus the trace check and allocates nothing; a raise with
// listeners allocates nothing itself (records and vectors are copied per listener on the stack). Add and
// Remove copy the list, which is fine at enable/disable rates, not per frame.
//
// Listener methods take exactly the parameter types of the list: by value, except text (const std::string&)
// and the sight map (const TargetsMap&, the raiser's own map, valid only during the call). "id"
// parameters are GetInstanceID() of the character (or object) meant; listeners act only on their own.
// Objects are borrowed for the call, never kept.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/core/Types/AlteredName.h"
#include "game/core/Types/AttackType.h"
#include "game/core/Types/AuthState.h"
#include "game/core/Types/BpItem.h"
#include "game/core/Types/CharacterName.h"
#include "game/core/Types/CheckResult.h"
#include "game/core/Types/CheckType.h"
#include "game/core/Types/Counter.h"
#include "game/core/Types/Debuff.h"
#include "game/core/Types/Effect.h"
#include "game/core/Types/Items.h"
#include "game/core/Types/Pickup.h"
#include "game/core/Types/Rooms.h"
#include "game/core/Types/SClip.h"
#include "game/core/Types/ScoreSubmitState.h"
#include "game/core/Types/Skin.h"
#include "game/core/Types/State.h"
#include "game/core/Types/Trigger.h"

namespace Engine {
class GameObject;
}

// The list of events is written as BUS_EVENT(event, emit, (type, name)...) lines; these spell a
// line's parameters as a type list, a parameter list, the names as text and the names as arguments
// (up to four parameters).
#define HALVANE_BUS_CAT(a, b) HALVANE_BUS_CAT_(a, b)
#define HALVANE_BUS_CAT_(a, b) a##b
#define HALVANE_BUS_COUNT(...) HALVANE_BUS_COUNT_(__VA_OPT__(__VA_ARGS__, ) 4, 3, 2, 1, 0)
#define HALVANE_BUS_COUNT_(a, b, c, d, n, ...) n
#define HALVANE_BUS_MAP(m, ...) \
    HALVANE_BUS_CAT(HALVANE_BUS_MAP_, HALVANE_BUS_COUNT(__VA_ARGS__))(m __VA_OPT__(, ) __VA_ARGS__)
#define HALVANE_BUS_MAP_0(m)
#define HALVANE_BUS_MAP_1(m, a) m a
#define HALVANE_BUS_MAP_2(m, a, b) m a, m b
#define HALVANE_BUS_MAP_3(m, a, b, c) m a, m b, m c
#define HALVANE_BUS_MAP_4(m, a, b, c, d) m a, m b, m c, m d
#define HALVANE_BUS_TYPE(type, name) type
#define HALVANE_BUS_DECLARE(type, name) type name
#define HALVANE_BUS_NAME(type, name) #name
#define HALVANE_BUS_ARGUMENT(type, name) name

namespace Core {

class EventEmitter;

namespace Detail {
// Lists an event, once, among those that ever had a listener (for EventEmitter::RemoveAllListeners).
void ListBusEvent(void* event, void (*clear)(void*));
}  // namespace Detail

// One event of the bus: anyone may add and remove listeners, only EventEmitter raises it.
template <class... Args>
class BusEvent {
public:
    using Callback = typename Engine::Event<Args...>::Callback;

    constexpr explicit BusEvent(const char* name, std::array<const char*, sizeof...(Args)> parameters = {})
        : _name(name), _parameters(parameters) {}
    BusEvent(const BusEvent&) = delete;
    BusEvent& operator=(const BusEvent&) = delete;

    template <class T, class U>
    requires std::is_base_of_v<U, T>
    void Add(T* owner, void (U::*method)(Args...)) {
        ListOnce();
        _event.Add(owner, method);
    }
    template <class T, class U>
    requires std::is_base_of_v<U, T>
    void Remove(T* owner, void (U::*method)(Args...)) { _event.Remove(owner, method); }
    void Add(void (*function)(Args...)) {
        ListOnce();
        _event.Add(FunctionId(function), function);
    }
    void Remove(void (*function)(Args...)) { _event.Remove(FunctionId(function)); }
    // For listeners that are neither (test recorders, adapters): the caller picks a stable identity.
    void Add(Engine::ListenerId id, Callback callback) {
        ListOnce();
        _event.Add(id, std::move(callback));
    }
    void Remove(Engine::ListenerId id) { _event.Remove(id); }

    bool HasListeners() const { return _event.HasListeners(); }
    size_t ListenerCount() const { return _event.ListenerCount(); }

    // The event's name ("OnStateChange") and its parameters' names, for traces and test recorders.
    const char* Name() const { return _name; }
    const std::array<const char*, sizeof...(Args)>& ParameterNames() const { return _parameters; }

private:
    friend class EventEmitter;

    static Engine::ListenerId FunctionId(void (*function)(Args...)) {
        return Engine::ListenerId::Of(static_cast<const void*>(nullptr), function);
    }
    void ListOnce() {
        if (_listed) return;
        _listed = true;
        Detail::ListBusEvent(this, [](void* event) { static_cast<BusEvent*>(event)->_event.Clear(); });
    }

    const char* _name;
    std::array<const char*, sizeof...(Args)> _parameters;
    Engine::Event<Args...> _event;
    bool _listed = false;
};

class EventEmitter {
public:
    EventEmitter() = delete;

    // What an altered character's sight check saw: character object id -> seen.
    using TargetsMap = std::map<int, bool>;

    // The "bus" trace category: one line per raise, `{"event":"OnSound","value":"Click","listeners":1}`
    // (enumerations by name, vectors as name.x/.y/.z, objects as id plus name.name, a record or a map
    // field by field). Call once at start-up, before trace categories are switched on.
    static void RegisterTrace();

    // Tests: removes every listener of every event, as in a fresh process. The game never needs it:
    // owners remove what they added.
    static void RemoveAllListeners();

    // Every event and its raising operation, from the list.
#define BUS_EVENT(event, emit, ...)                                        \
    static BusEvent<HALVANE_BUS_MAP(HALVANE_BUS_TYPE, __VA_ARGS__)> event; \
    static void emit(HALVANE_BUS_MAP(HALVANE_BUS_DECLARE, __VA_ARGS__));
#include "game/core/Core/BusEvents.h"
#undef BUS_EVENT

private:
    template <class... Args>
    static void Raise(const BusEvent<Args...>& event, std::type_identity_t<Args>... args);
};

}  // namespace Core
