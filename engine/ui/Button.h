// A text element that runs its click handlers when a pointer goes down and comes back up on it.
//
// While a pointer presses it the button holds that pointer (later moves and the release come to
// it wherever they happen) and carries the :active state; the click fires only if the release is
// over the button. RemoveClickHandling turns all of that off, so code that registers its own
// pointer-down callback acts at the moment of the press (and pointer leave arrives as the finger
// slides off).
#pragma once

#include <optional>
#include <utility>

#include "engine/ui/TextElement.h"

namespace Engine::UI {

class Button : public TextElement {
public:
    explicit Button(std::string text = {});
    ~Button() override;

    CallbackList<> clicked;

    void RemoveClickHandling();
    void RestoreClickHandling();
    bool handlesClicks() const { return _handlesClicks; }

protected:
    std::string_view DefaultTypeName() const override { return "Button"; }

private:
    void OnDown(PointerDownEvent& e);
    void OnUp(PointerUpEvent& e);
    void Install();
    std::vector<int> _callbackIds;
    std::optional<std::pair<PointerType, int>> _pressed;
    bool _handlesClicks = false;
};

}  // namespace Engine::UI
