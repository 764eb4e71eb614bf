// The showcase scenes of the day's task: the star claim of a task done ("ClaimStarsScreen"), and
// what a scene adds to have the day's task done when it starts (the older lobby display's showcase
// shows its claim with it).
#pragma once

namespace Content {

// An object that, when the scene starts, sets the day's task's counter to its count, unclaimed.
void AddDoneDailyTask();

// Registers "ClaimStarsScreen" (safe to call again).
void RegisterDailyTaskScenes();

}  // namespace Content
