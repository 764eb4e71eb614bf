// The progression's front door: the pass screens' states and the "progress" trace.
#pragma once

namespace Game {

// Safe to call again: every registration replaces its own earlier one.
void RegisterProgression();

}  // namespace Game
