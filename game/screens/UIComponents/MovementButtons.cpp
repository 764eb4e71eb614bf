/*
 * Finds elements by name in the screen it is given, to bind press-acting buttons and run a timed
 * flash, and keeps no state between calls.
 */
#include "game/screens/UIComponents/MovementButtons.h"

#include <algorithm>
#include <utility>

#include "engine/ui/Button.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents::MovementButtons {

bool HasRunButton(Types::CharacterName character) {
    return std::find(NO_RUN_CHARACTERS.begin(), NO_RUN_CHARACTERS.end(), character) == NO_RUN_CHARACTERS.end();
}

void OnPress(UI::UIComponent& screen, std::string_view name, std::function<void()> action) {
    // A missing element, or one that is not a Button, leaves the action unbound without a log
    // line.
    auto* button = dynamic_cast<Engine::UI::Button*>(ScreenElements::Find(screen, name));
    if (!button) return;
    // Removed first, so one touch is not also handled as a click on release.
    button->RemoveClickHandling();
    button->RegisterCallback<Engine::UI::PointerDownEvent>(
        [action = std::move(action)](Engine::UI::PointerDownEvent&) { action(); });
}

// The name is taken by value because the routine outlives the call; the screen is held by
// reference and must outlive the routine.
Engine::Routine Flash(UI::UIComponent& screen, std::string name, float seconds) {
    if (UI::UIComponent::Element* e = ScreenElements::Find(screen, name)) {
        e->AddToClassList("from");
        UI::UIComponent::Show(e);
    }
    co_await Engine::EndOfFrame{};
    // Looked up again after each wait, so no element pointer is kept while the routine is
    // suspended.
    UI::UIComponent::ToggleClass(ScreenElements::Find(screen, name), "from", false);
    co_await Engine::WaitForSeconds(seconds);
    UI::UIComponent::Hide(ScreenElements::Find(screen, name));
}

}  // namespace UIComponents::MovementButtons
