// The online subsystem's front door: the analytics funnel and the start-up's ads and leaderboard
// set-up it fills in the core, and the "analytics" trace category.
#pragma once

namespace Game {

// Safe to call again: every registration replaces its own earlier one.
void RegisterOnline();

}  // namespace Game
