// Events that elements receive (pointer, click, geometry, custom style, value change) and the
// small callback lists that buttons and fields keep.
//
// A bubbling event goes down from the panel's root to the target's parent (callbacks registered
// with TrickleDown::Yes), reaches the target, then goes back up to the root (the others). The
// path is fixed when dispatch starts; an element taken out of its panel by a callback receives
// nothing more of that event. Positions are panel units (top-left origin, y down).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/Geometry.h"

namespace Engine::UI {

class VisualElement;
struct ComputedStyle;

enum class PointerType : uint8_t { Mouse, Touch };
enum class TrickleDown : uint8_t { No, Yes };
enum class PropagationPhase : uint8_t { None, TrickleDown, AtTarget, BubbleUp };

uint32_t NextEventTypeId();

class EventBase {
public:
    virtual ~EventBase() = default;
    virtual uint32_t typeId() const = 0;
    virtual bool bubbles() const = 0;

    VisualElement* target() const { return _target; }
    VisualElement* currentTarget() const { return _currentTarget; }
    PropagationPhase phase() const { return _phase; }

    // No element after the current one receives the event.
    void StopPropagation() { _stopped = true; }
    // Not even the current element's remaining callbacks.
    void StopImmediatePropagation() { _stopped = _stoppedImmediately = true; }
    bool isPropagationStopped() const { return _stopped; }

private:
    friend class EventDispatch;
    VisualElement* _target = nullptr;
    VisualElement* _currentTarget = nullptr;
    PropagationPhase _phase = PropagationPhase::None;
    bool _stopped = false;
    bool _stoppedImmediately = false;
};

template <class Derived, bool BUBBLES>
class EventOf : public EventBase {
public:
    static uint32_t TypeId() {
        static const uint32_t id = NextEventTypeId();
        return id;
    }
    uint32_t typeId() const override { return TypeId(); }
    bool bubbles() const override { return BUBBLES; }
};

// What every pointer event carries. A mouse is pointer 0; a finger keeps the id the input
// layer gave it, so several fingers are told apart by (pointerType, pointerId).
struct PointerData {
    int pointerId = 0;
    PointerType pointerType = PointerType::Mouse;
    Vector2 position;       // panel units
    Vector2 localPosition;  // in the current target's local space (origin at its top-left corner)
    Vector2 deltaPosition;  // since this pointer's previous event
};

template <class Derived, bool BUBBLES = true>
class PointerEventOf : public EventOf<Derived, BUBBLES>, public PointerData {};

class PointerDownEvent final : public PointerEventOf<PointerDownEvent> {};
class PointerUpEvent final : public PointerEventOf<PointerUpEvent> {};
class PointerMoveEvent final : public PointerEventOf<PointerMoveEvent> {};
// Sent to each element the pointer comes over or leaves (a finger lifted leaves them all);
// these do not bubble, each element of the hovered chain gets its own.
class PointerEnterEvent final : public PointerEventOf<PointerEnterEvent, false> {};
class PointerLeaveEvent final : public PointerEventOf<PointerLeaveEvent, false> {};
// A button's click: pointer released over the button that it went down on.
class ClickEvent final : public PointerEventOf<ClickEvent> {};

// After a layout pass changed the element's layout rectangle (relative to its parent).
class GeometryChangedEvent final : public EventOf<GeometryChangedEvent, false> {
public:
    Rect oldRect, newRect;
};

// After the element's style was resolved with custom properties that differ from the last time.
class CustomStyleResolvedEvent final : public EventOf<CustomStyleResolvedEvent, false> {
public:
    const ComputedStyle* style = nullptr;  // the element's resolved style (custom properties included)
};

template <class T>
class ChangeEvent final : public EventOf<ChangeEvent<T>, true> {
public:
    T previousValue{};
    T newValue{};
};

// Handlers with a handle to remove them; a call runs the handlers present when it began (the
// engine's multicast event, with an id per handler as its identity).
template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    int Add(Callback callback) {
        const int id = ++_nextId;
        _event.Add(Engine::ListenerId::Keyed(nullptr, static_cast<uintptr_t>(id)), std::move(callback));
        return id;
    }
    int operator+=(Callback callback) { return Add(std::move(callback)); }
    void Remove(int id) { _event.Remove(Engine::ListenerId::Keyed(nullptr, static_cast<uintptr_t>(id))); }
    void Clear() { _event.Clear(); }
    bool empty() const { return !_event.HasListeners(); }
    void Invoke(Args... args) const { _event.Raise(args...); }

private:
    Engine::Event<Args...> _event;
    int _nextId = 0;
};

}  // namespace Engine::UI
