// The world's front door: the run's states and the floor generator's trace category.
#pragma once

namespace Game {

// Safe to call again: every registration replaces its own earlier one.
void RegisterWorld();

}  // namespace Game
