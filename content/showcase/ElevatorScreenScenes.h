// "ElevatorSelectScreen", "ElevatorKeyScreen" and "MpExitReasonScreen": the online elevator's
// choice with three coins, the private ride's key just made, and the main scene's word on a ride
// that ended by a return exit, each entered through the state machine; for screenshots and for
// looking at them by eye.
#pragma once

namespace Content {

// Registers the three scenes with the scene manager (safe to call more than once).
void RegisterElevatorScreenScenes();

}  // namespace Content
