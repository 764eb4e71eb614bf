// "BpRoomsScreen": the rooms-pass screen between rides on a profile at level 4, focused on
// Department B (open from level 3), with Department C and the challenge room still locked and oil,
// mind and coins banked, entered through the state machine with the rooms-pass scene's model
// behind it; "BpRoomsLocked" the same profile focused on Department C, locked. For screenshots and
// for looking at them by eye.
#pragma once

namespace Content {

// Registers both scenes with the scene manager (safe to call more than once).
void RegisterBpRoomsScreenScenes();

}  // namespace Content
