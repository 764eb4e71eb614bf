// The last step of a new character's introduction: its display name and Next, which leads on to the
// lobby when the character was just unlocked, and otherwise back where the game came from. Next
// acts once per showing. Main thread only.
#pragma once

#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class CharacterIntroComponent : public UI::UIComponent {
public:
    CharacterIntroComponent();
};

}  // namespace UIComponents
