// The element work the run's overlay and end screens share: each showing builds the tree afresh,
// so every use looks its element up by name, and a document without the element makes the use do
// nothing rather than fail.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/core/UI/UIComponent.h"

namespace UIComponents::ScreenElements {

// The element of the shown tree named `name`, or null (hidden screen, or no such element).
UI::UIComponent::Element* Find(UI::UIComponent& screen, std::string_view name);
// Sets the text of the label named `name`.
void SetText(UI::UIComponent& screen, std::string_view name, std::string text);
// Runs `action` on each click of the button named `name`.
void OnClick(UI::UIComponent& screen, std::string_view name, std::function<void()> action);
// One shake of the element named `name` (the screen's shake routine, started on the screen).
void Shake(UI::UIComponent& screen, std::string_view name);

// The banked currencies the screens between rides show, each in its label ("OilCount", ...).
enum class Balance { Oil, Mind, Coins, Stars };
// Writes the saved balance's decimal text into its label; nothing while there is no GameState.
void ShowBalance(UI::UIComponent& screen, Balance balance);

}  // namespace UIComponents::ScreenElements
