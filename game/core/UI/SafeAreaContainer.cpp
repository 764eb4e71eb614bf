/*
 * Measures the gaps between the device's safe area and the screen edges, converts them to panel
 * units and writes them as border widths. Recompute runs on each geometry change and stores the
 * last result, which stops its own border changes from triggering it forever.
 */
#include "game/core/UI/SafeAreaContainer.h"

#include "engine/input/Input.h"
#include "engine/ui/ElementTypes.h"
#include "engine/ui/Events.h"
#include "engine/ui/Panel.h"

namespace UI {

using Engine::UI::Panel;

SafeAreaContainer::SafeAreaContainer() : SafeAreaContainer(false) {}

SafeAreaContainer::SafeAreaContainer(bool widthOnly) : _widthOnly(widthOnly) {
    AddToClassList("safeArea");
    style().flexGrow = 1.0f;
    style().flexShrink = 1.0f;
    RegisterCallback<Engine::UI::GeometryChangedEvent>([this](Engine::UI::GeometryChangedEvent&) { Recompute(); });
}

void SafeAreaContainer::Recompute() {
    // Not on a panel yet: nothing to convert into, keep the borders as they are.
    if (!panel()) return;
    const Engine::UI::Rect area = Panel::SafeArea();  // screen pixels, origin bottom-left
    const float screenWidth = static_cast<float>(Engine::Input::ScreenWidth());
    const float screenHeight = static_cast<float>(Engine::Input::ScreenHeight());
    const float left = area.x;
    // The area is measured from the bottom, so the top gap is what remains above it: height 2000,
    // area.y 100 and area.height 1800 leave 100.
    const float top = screenHeight - (area.y + area.height);
    const float right = screenWidth - (area.x + area.width);
    const float bottom = area.y;
    const Engine::Vector2 leftTop = panel()->ScreenToPanel({left, top});
    const Engine::Vector2 rightBottom = panel()->ScreenToPanel({right, bottom});
    // Borders change the geometry again; only a real change may start another round.
    if (leftTop == _leftTop && rightBottom == _rightBottom && style().borderLeftWidth.IsSet()) return;
    _leftTop = leftTop;
    _rightBottom = rightBottom;
    style().borderLeftWidth = _leftTop.x;
    style().borderRightWidth = _rightBottom.x;
    // With width only, the vertical insets are still stored and compared, but the top and bottom
    // borders are left alone.
    if (!_widthOnly) {
        style().borderTopWidth = _leftTop.y;
        style().borderBottomWidth = _rightBottom.y;
    }
}

void SafeAreaContainer::RegisterElementTypes() {
    Engine::UI::ElementTypes::Register<SafeAreaContainer>("SafeAreaContainer");
    Engine::UI::ElementTypes::Register<SafeWidthContainer>("SafeWidthContainer");
}

}  // namespace UI
