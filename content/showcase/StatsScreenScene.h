// "StatsScreen": the main scene's statistics screen as the end of a ride on its fifth floor shows
// it, with today's board loaded and the run among its five best, entered through the state
// machine; "StatsScreenWithoutBoard" the same ride when no board could be loaded. For screenshots
// and for looking at them by eye.
#pragma once

namespace Content {

// Registers both scenes with the scene manager (safe to call more than once).
void RegisterStatsScreenScenes();

}  // namespace Content
