// The screens' front door: the menu screens' states.
#pragma once

namespace Game {

// Safe to call again: every registration replaces its own earlier one.
void RegisterScreens();

}  // namespace Game
