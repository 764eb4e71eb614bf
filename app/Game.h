// Runs the game: set-up of the engine, the profile and the content, then the frame loop until
// a stop condition, the window's close or the end of the scenario.
#pragma once

#include "app/CommandLine.h"

namespace App {

// Exit codes: 0 success, 1 a scenario step failed or the game could not start, 2 bad input.
int RunGame(const Options& options);

}  // namespace App
