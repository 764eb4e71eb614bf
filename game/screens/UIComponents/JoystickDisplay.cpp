/*
 * Turns stick events from the bus into `left` and `bottom` styles on the ring and knob elements. A
 * tap centres the ring under the finger, movements then lean the knob inside it, and the release
 * puts both back. No finger position is kept between events: each handler works from its argument
 * alone, and an element that is not found is skipped.
 */
#include "game/screens/UIComponents/JoystickDisplay.h"

#include <algorithm>

#include "engine/ui/Panel.h"
#include "engine/ui/UIDocument.h"
#include "engine/ui/VisualElement.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/UI/UIComponent.h"

namespace UIComponents {

using Core::EventEmitter;
using Engine::Vector2;

// The screen is held by reference and read at each event, so it must outlive this display. Listing
// the handlers here does not start them; Subscribe does.
JoystickDisplay::JoystickDisplay(UI::UIComponent& screen, Sticks sticks) : _screen(screen), _sticks(sticks) {
    ListSubscriptions();
}

// The bus outlives every screen; a display dropped while subscribed would be called after.
JoystickDisplay::~JoystickDisplay() { Unsubscribe(); }

void JoystickDisplay::ListSubscriptions() {
    // With RightOnly the left events are never followed, so the left ring and knob stay as
    // authored.
    if (_sticks == Sticks::Both) {
        _bus.Follow(this, EventEmitter::OnLeftTap, &JoystickDisplay::HandleLeftTap);
        _bus.Follow(this, EventEmitter::OnLeftJoystickMovement, &JoystickDisplay::HandleLeftJoystickMovement);
        _bus.Follow(this, EventEmitter::OnLeftUntap, &JoystickDisplay::HandleLeftUntap);
    }
    _bus.Follow(this, EventEmitter::OnRightTap, &JoystickDisplay::HandleRightTap);
    _bus.Follow(this, EventEmitter::OnRightJoystickMovement, &JoystickDisplay::HandleRightJoystickMovement);
    _bus.Follow(this, EventEmitter::OnRightUntap, &JoystickDisplay::HandleRightUntap);
}

void JoystickDisplay::Subscribe() { _bus.Subscribe(); }

void JoystickDisplay::Unsubscribe() { _bus.Unsubscribe(); }

void JoystickDisplay::HandleLeftTap(Vector2 position) {
    // Calling an empty std::function throws, so an unset hook is skipped.
    if (BeforeTap) BeforeTap();
    CentreRingAt(LEFT, position);
}

void JoystickDisplay::HandleLeftJoystickMovement(Vector2 offset) { LeanKnob(LEFT_INNER, offset); }

void JoystickDisplay::HandleLeftUntap() { Rest(LEFT, LEFT_INNER, REST_MARGIN); }

void JoystickDisplay::HandleRightTap(Vector2 position) {
    if (BeforeTap) BeforeTap();
    CentreRingAt(RIGHT, position);
}

void JoystickDisplay::HandleRightJoystickMovement(Vector2 offset) { LeanKnob(RIGHT_INNER, offset); }

void JoystickDisplay::HandleRightUntap() {
    Engine::UI::VisualElement* root = _screen.Root();
    const float width = root ? root->layout().width : 0.0f;
    // Measured from the left edge like the other ring: in a root 800 wide, 800 - 125 - 50 = 625.
    // The width is read at each release, so a resized panel is followed. Without a root the result
    // is negative but unused, since Rest then finds no elements.
    Rest(RIGHT, RIGHT_INNER, width - JOYSTICK_WIDTH - REST_MARGIN);
}

Engine::UI::VisualElement* JoystickDisplay::Find(std::string_view name) const {
    Engine::UI::VisualElement* root = _screen.Root();
    return root ? root->Q(name) : nullptr;
}

Vector2 JoystickDisplay::ToPanel(Vector2 screenPixels) const {
    const Engine::UI::Panel* panel = _screen.document ? _screen.document->panel() : nullptr;
    // With no document or panel the pixels pass through unscaled.
    return panel ? panel->ScreenToPanel(screenPixels) : screenPixels;
}

void JoystickDisplay::CentreRingAt(std::string_view ring, Vector2 screenPosition) {
    Engine::UI::VisualElement* element = Find(ring);
    if (!element) return;
    const Vector2 p = ToPanel(screenPosition);
    // The styles place the ring's lower-left corner, hence the half width taken off: a tap at
    // panel (200, 150) gives left 137.5 and bottom 87.5.
    element->style().left = p.x - HALF_WIDTH;
    element->style().bottom = p.y - HALF_WIDTH;
}

void JoystickDisplay::LeanKnob(std::string_view knob, Vector2 screenOffset) {
    Engine::UI::VisualElement* element = Find(knob);
    if (!element) return;
    // Each axis on its own: the knob may reach the corners of its ring's square.
    const Vector2 offset = ToPanel(screenOffset);
    const float kx = std::clamp(offset.x / HALF_WIDTH, -1.0f, 1.0f);
    const float ky = std::clamp(offset.y / HALF_WIDTH, -1.0f, 1.0f);
    // Shifts -1..1 to 0..2, so the knob runs from 0 to 75 and its far side just meets the ring's
    // edge at 125. An offset of 31.25 is half of HALF_WIDTH: 1.5 * 37.5 = 56.25.
    element->style().left = (kx + 1) * KNOB_TRAVEL;
    element->style().bottom = (ky + 1) * KNOB_TRAVEL;
}

void JoystickDisplay::Rest(std::string_view ring, std::string_view knob, float left) {
    if (Engine::UI::VisualElement* element = Find(ring)) {
        element->style().left = left;
        element->style().bottom = REST_MARGIN;
    }
    if (Engine::UI::VisualElement* element = Find(knob)) {
        // The same place LeanKnob gives for a zero offset, so the next drag starts from the
        // centre.
        element->style().left = KNOB_TRAVEL;
        element->style().bottom = KNOB_TRAVEL;
    }
}

}  // namespace UIComponents
