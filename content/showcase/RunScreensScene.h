// The run's overlay and end screens as a run shows them, each entered through the state machine
// over the lab corridor, for screenshots and for looking at them by eye: "MachineScreen" (a grade A
// just tapped and a counter raised), "DeathScreen" (a later run's second death), "WinScreen" (a
// cleared floor with oil to bank), "VendingScreen" (over the preview of the items, on the
// fourth floor), "HintScreen" (a tutorial's hint pushed over the in-run display) and
// "LoadingScreen" (the loading screen over the corridor).
#pragma once

namespace Content {

// Registers the six scenes with the scene manager (safe to call more than once).
void RegisterRunScreensScenes();

}  // namespace Content
