// Layout elements that keep screen content inside the device's safe area by turning its insets
// into border widths: SafeAreaContainer on all four sides, SafeWidthContainer left and right only.
#pragma once

#include "engine/ui/VisualElement.h"

namespace UI {

class SafeAreaContainer : public Engine::UI::VisualElement {
public:
    SafeAreaContainer();
    std::string_view DefaultTypeName() const override { return "SafeAreaContainer"; }

    // Registers both container types with the document reader (idempotent).
    static void RegisterElementTypes();

    // The panel points of the top-left and bottom-right insets, from the last recompute.
    Engine::Vector2 leftTop() const { return _leftTop; }
    Engine::Vector2 rightBottom() const { return _rightBottom; }

protected:
    explicit SafeAreaContainer(bool widthOnly);
    void Recompute();

private:
    bool _widthOnly = false;
    Engine::Vector2 _leftTop;
    Engine::Vector2 _rightBottom;
};

class SafeWidthContainer : public SafeAreaContainer {
public:
    SafeWidthContainer() : SafeAreaContainer(true) {}
    std::string_view DefaultTypeName() const override { return "SafeWidthContainer"; }
};

}  // namespace UI
