// "PlayScreen": the main scene's in-run display as a run in full swing shows it, entered through
// the state machine, over a stretch of lab corridor; for screenshots and for looking at it by eye.
#pragma once

namespace Content {

// Registers the scene with the scene manager (safe to call more than once).
void RegisterPlayScreenScene();

// The stretch of lab corridor the scene's screens sit over: the main camera, the light, a floor,
// two walls, a machine ahead on the right and the player's capsule, registered as controlled.
void BuildLabCorridor();

}  // namespace Content
