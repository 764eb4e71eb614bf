// The core's front door: its trace categories (the bus, the screens, the state machine) and its
// element types (the safe-area containers). The core registers no state of its own: each higher
// subsystem registers the states it owns through its own front door.
#pragma once

namespace Game {

// Safe to call again: every registration replaces its own earlier one.
void RegisterCore();

}  // namespace Game
