// "StatsScreen": the main scene's statistics screen as the end of a ride on its fifth floor shows
// it, with today's board loaded and the run among its five best, entered through the state
// machine; for screenshots and for looking at it by eye.
#pragma once

namespace Content {

// Registers the scene with the scene manager (safe to call more than once).
void RegisterStatsScreenScene();

}  // namespace Content
