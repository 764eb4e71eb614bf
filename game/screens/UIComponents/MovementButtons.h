// What the displays the player moves the character with share beyond the sticks: buttons that act
// as the thumb lands, the characters that have no Run/Walk button, and the flash of a dash or a hit.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "game/core/Types/CharacterName.h"
#include "game/core/UI/UIComponent.h"

namespace UIComponents::MovementButtons {

// Characters without the Run/Walk button.
inline constexpr std::array<Types::CharacterName, 2> NO_RUN_CHARACTERS{Types::CharacterName::Pigi,
                                                                       Types::CharacterName::Ssanik};
bool HasRunButton(Types::CharacterName character);

// The button named `name` runs `action` on the press itself, not on the release, and no click.
void OnPress(UI::UIComponent& screen, std::string_view name, std::function<void()> action);

// The flash named `name`: its "from" look on and shown, "from" off at the end of the frame (so the
// authored transition plays), hidden `seconds` later.
Engine::Routine Flash(UI::UIComponent& screen, std::string name, float seconds);

}  // namespace UIComponents::MovementButtons
