// The floor objects' test scenes, for screenshots and for looking at the templates by eye:
// "FloorObjects" sets the machine (half full, working, its check dial on), the item box, the disc, a
// TV playing and one ended, both positions of the light switch and the barrel out on a lab floor;
// "ElevatorCar" cuts the front off the elevator to show the three exits of a finished floor;
// "Altereds" stands the ten altered characters in two rows on the lab floor, with Razzy disguised once.
#pragma once

namespace Content {

// Registers the scenes with the scene manager (safe to call more than once).
void RegisterFloorObjectsScenes();

}  // namespace Content
