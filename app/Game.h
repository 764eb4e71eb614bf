// Runs the game: checks what it was given, finds the profile, opens the window (or runs headless),
// boots the game and runs frames until a stop condition, the window's close or the end of the
// scenario.
#pragma once

#include "app/CommandLine.h"

namespace App {

// Exit codes: 0 success, 1 a scenario step failed or did not finish, or the game could not start,
// 2 bad input (an unknown scene or trace category, a malformed scenario file).
int RunGame(const Options& options);

}  // namespace App
