/*
 * Looks elements up by name in a screen's current tree and does one small job on each, with Find
 * as the common entry. A hidden screen or a missing name comes back from it as a null pointer,
 * which the callers test. The balance and pass-level displays read their values at the moment of
 * the call, so a screen calls them again after a change.
 */
#include "game/screens/UIComponents/ScreenElements.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"
#include "game/core/Core/GameState.h"
#include "game/core/UI/UIController.h"
#include "game/progression/Battlepass/BattlepassController.h"

namespace UIComponents::ScreenElements {

UI::UIComponent::Element* Find(UI::UIComponent& screen, std::string_view name) {
    UI::UIComponent::Element* root = screen.Root();
    return root ? root->Q(name) : nullptr;
}

void SetText(UI::UIComponent& screen, std::string_view name, std::string text) {
    if (auto* label = dynamic_cast<Engine::UI::TextElement*>(Find(screen, name))) label->SetText(std::move(text));
}

void OnClick(UI::UIComponent& screen, std::string_view name, std::function<void()> action) {
    // The cast also skips an element of that name that is no Button. Handlers add up: binding
    // twice in the same tree runs both actions on a click.
    if (auto* button = dynamic_cast<Engine::UI::Button*>(Find(screen, name))) button->clicked += std::move(action);
}

std::shared_ptr<Common::Once> PopOnce(std::function<void()> then) {
    // The pop comes before then, so whatever then triggers finds the overlay already popped; then
    // may be empty.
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

void ShowBalance(UI::UIComponent& screen, Balance balance) {
    const Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    switch (balance) {
        case Balance::Oil:
            return SetText(screen, "OilCount", std::to_string(game->Oil()));
        case Balance::Mind:
            return SetText(screen, "MindCount", std::to_string(game->Mind()));
        case Balance::Coins:
            return SetText(screen, "CoinsCount", std::to_string(game->Coins()));
        case Balance::Stars:
            return SetText(screen, "StarsCount", std::to_string(game->Stars()));
    }
}

void ShowPassLevel(UI::UIComponent& screen, float barWidth) {
    using Battlepass::BattlepassController;
    SetText(screen, "Level", std::to_string(BattlepassController::GetLevel()));
    const auto [gathered, width] = BattlepassController::GetExpRange();
    SetText(screen, "Exp", std::to_string(gathered) + "/" + std::to_string(width));
    // With 50 of 200 gathered the share is 0.25, and a barWidth of 400 gives 100. A width of 0
    // cannot be divided by and counts as full; the clamp keeps the fill between empty and
    // barWidth.
    const float share = width > 0 ? static_cast<float>(gathered) / static_cast<float>(width) : 1.0f;
    if (auto* bar = Find(screen, "Bar")) bar->style().width = barWidth * std::clamp(share, 0.0f, 1.0f);
}

}  // namespace UIComponents::ScreenElements
