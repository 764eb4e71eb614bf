// The game's own scenario steps, on top of the built-in input steps.
#pragma once

#include "app/Scenario.h"

namespace App {

// {"expect": {"state": "Menu", "screen": "Menu"}, "within": 2} (each named check must hold; waits
// up to "within" seconds of unscaled time, 0 by default, and fails saying what was there instead),
// {"expect": {"field": "TotalMachines", "atLeast": 1}} (any GameState field of one number, flag,
// value name or text, by its name there, compared with "equals", or numbers with "atLeast" and
// "atMost" too; a field or value name the game does not know is refused when the file is checked),
// {"expect": {"label": "Floors", "text": "2"}} (a visible label of the shown screen reads exactly
// that text),
// {"request": "Store"} (raises the state request on the bus, as a button would) and {"tap": "Play"}
// (taps the first visible element of that name on the shown screen; fails listing the visible
// names when there is none).
void RegisterGameSteps(Scenario& scenario);

}  // namespace App
