#include "game/screens/UIComponents/ScreenElements.h"

#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"
#include "game/core/UI/UIController.h"

namespace UIComponents::ScreenElements {

UI::UIComponent::Element* Find(UI::UIComponent& screen, std::string_view name) {
    UI::UIComponent::Element* root = screen.Root();
    return root ? root->Q(name) : nullptr;
}

void SetText(UI::UIComponent& screen, std::string_view name, std::string text) {
    if (auto* label = dynamic_cast<Engine::UI::TextElement*>(Find(screen, name))) label->SetText(std::move(text));
}

void OnClick(UI::UIComponent& screen, std::string_view name, std::function<void()> action) {
    if (auto* button = dynamic_cast<Engine::UI::Button*>(Find(screen, name))) button->clicked += std::move(action);
}

std::shared_ptr<Common::Once> PopOnce(std::function<void()> then) {
    return Common::Once::Make([then = std::move(then)] {
        if (UI::UIController* screens = UI::UIController::Current()) screens->Pop();
        if (then) then();
    });
}

void Shake(UI::UIComponent& screen, std::string_view name) {
    UI::UIComponent::Element* element = Find(screen, name);
    if (!element) return;
    screen.ShakeElements().push_back(element);
    screen.StartRoutine(screen.Shake());
}

}  // namespace UIComponents::ScreenElements
