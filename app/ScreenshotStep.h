// A scenario step that takes a picture of the game as it is drawn at that moment of the run.
#pragma once

#include <functional>
#include <string>

#include "app/Scenario.h"

namespace App {

// {"screenshot": "/tmp/floor.png"} writes the next frame as drawn (a window, or the offscreen
// surface of a headless run given --screenshot) as a PNG file, and is done once it is written;
// failed when it could not be. For each other player's character of the online session in front of
// the camera drawn, the result line gives where it stands in the picture: "player1": "left top
// right bottom", its drawn box as fractions of the picture's width and height from the top-left.
void RegisterScreenshotStep(Scenario& scenario);

// The run calls this after each frame is drawn and before it is shown: a picture a step asked for
// is written with `write` (true when written).
void TakeRequestedScreenshot(const std::function<bool(const std::string& file)>& write);

}  // namespace App
