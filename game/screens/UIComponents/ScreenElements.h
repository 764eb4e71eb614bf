// The element work the run's overlay and end screens share: each showing builds the tree afresh,
// so every use looks its element up by name, and a document without the element makes the use do
// nothing rather than fail.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/core/Common/Once.h"
#include "game/core/UI/UIComponent.h"

namespace UIComponents::ScreenElements {

// The element of the shown tree named `name`, or null (hidden screen, or no such element).
UI::UIComponent::Element* Find(UI::UIComponent& screen, std::string_view name);
// Sets the text of the label named `name`.
void SetText(UI::UIComponent& screen, std::string_view name, std::string text);
// Runs `action` on each click of the button named `name`.
void OnClick(UI::UIComponent& screen, std::string_view name, std::function<void()> action);
// The close of an overlay that was pushed: pops it, then runs `then` (its bus news). One guard per
// showing, so however many of its buttons and delays lead to it, one screen is popped.
std::shared_ptr<Common::Once> PopOnce(std::function<void()> then);
// One shake of the element named `name` (the screen's shake routine, started on the screen).
void Shake(UI::UIComponent& screen, std::string_view name);

// The banked currencies the screens between rides show, each in its label ("OilCount", ...).
enum class Balance { Oil, Mind, Coins, Stars };
// Writes the saved balance's decimal text into its label; nothing while there is no GameState.
void ShowBalance(UI::UIComponent& screen, Balance balance);

// The pass screens' level display: the battle-pass level in "Level", the experience gathered in
// it over its width in "Exp" ("50/200"), and the fill of the bar "Bar", `barWidth` panel pixels
// when full.
void ShowPassLevel(UI::UIComponent& screen, float barWidth);

}  // namespace UIComponents::ScreenElements
