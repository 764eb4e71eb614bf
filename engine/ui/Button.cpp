/*
 * Turns pointer events into clicks. OnDown captures the pointer and records it in _pressed; OnUp
 * accepts only that pointer, ends the press and, if the release is over the visible button, runs
 * the clicked handlers and then dispatches a ClickEvent.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Panel.h"

namespace Engine::UI {

Button::Button(std::string text) : TextElement(std::move(text)) { Install(); }

Button::~Button() = default;

void Button::Install() {
    // Keeps a repeated restore from registering the callbacks twice, which would handle each event
    // twice.
    if (_handlesClicks) return;
    _handlesClicks = true;
    _callbackIds.push_back(RegisterCallback<PointerDownEvent>([this](PointerDownEvent& e) { OnDown(e); }));
    _callbackIds.push_back(RegisterCallback<PointerUpEvent>([this](PointerUpEvent& e) { OnUp(e); }));
    _callbackIds.push_back(RegisterCallback<PointerLeaveEvent>([this](PointerLeaveEvent& e) {
        if (_pressed && _pressed->first == e.pointerType && _pressed->second == e.pointerId) {
            // Only the look changes: the press stays recorded, so sliding back and releasing still
            // clicks.
            SetPseudoState(PSEUDO_ACTIVE, false);
        }
    }));
    _callbackIds.push_back(RegisterCallback<PointerEnterEvent>([this](PointerEnterEvent& e) {
        if (_pressed && _pressed->first == e.pointerType && _pressed->second == e.pointerId) {
            SetPseudoState(PSEUDO_ACTIVE, true);
        }
    }));
}

void Button::RemoveClickHandling() {
    if (!_handlesClicks) return;
    _handlesClicks = false;
    for (int id : _callbackIds) UnregisterCallback(id);
    _callbackIds.clear();
    // Released only while this button still holds the capture, so another element's hold is left
    // alone. Handlers in clicked stay registered.
    if (_pressed && panel() && panel()->GetCapturingElement(_pressed->first, _pressed->second) == this) {
        panel()->ReleasePointer(_pressed->first, _pressed->second);
    }
    _pressed.reset();
    SetPseudoState(PSEUDO_ACTIVE, false);
}

void Button::RestoreClickHandling() { Install(); }

void Button::OnDown(PointerDownEvent& e) {
    Panel* p = panel();
    // A pointer already held by another button (one nested in this, say) is that button's press.
    if (!p || p->GetCapturingElement(e.pointerType, e.pointerId)) return;
    p->CapturePointer(e.pointerType, e.pointerId, this);
    _pressed = std::make_pair(e.pointerType, e.pointerId);
    SetPseudoState(PSEUDO_ACTIVE, true);
}

void Button::OnUp(PointerUpEvent& e) {
    if (!_pressed || _pressed->first != e.pointerType || _pressed->second != e.pointerId) return;
    // The press ends before the position is tested, so a release outside also clears the state.
    _pressed.reset();
    SetPseudoState(PSEUDO_ACTIVE, false);
    Panel* p = panel();
    if (!p) return;
    if (p->GetCapturingElement(e.pointerType, e.pointerId) == this) p->ReleasePointer(e.pointerType, e.pointerId);
    if (!ContainsPoint(WorldToLocal(e.position)) || !IsVisibleInHierarchy()) return;
    // Keep the button alive through handlers that drop its screen.
    auto self = weak_from_this().lock();
    clicked.Invoke();
    // Asked afresh, since a clicked handler may have taken the button off its panel; then no
    // ClickEvent is sent.
    if (panel()) {
        ClickEvent click;
        static_cast<PointerData&>(click) = static_cast<const PointerData&>(e);
        panel()->Dispatch(click, this);
    }
}

}  // namespace Engine::UI
