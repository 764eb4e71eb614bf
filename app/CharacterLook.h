// A scenario expectation on how the controlled character stands and shows.
#pragma once

#include "app/Scenario.h"

namespace App {

// {"expect_character": {"body_shown": false, "heading": 180, "x": 0, "z": -0.7, "view": "ScannerCamera"},
// "within": 1}: each named value of the character the player controls, all optional but one at least:
// whether any part of its shown skin is drawn, its heading in degrees (within 2), its position on the
// floor in metres (within 0.1), and the camera object drawn last (the highest depth switched on). Done
// when all hold, failed after "within" seconds (0 by default) saying what differed.
void RegisterCharacterLookSteps(Scenario& scenario);

}  // namespace App
