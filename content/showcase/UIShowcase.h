// The UI's test scenes "UIShowcase" and "IconsShowcase": one test document each on a 720 x 1280
// panel over a plain background, for screenshots and for looking at the UI by eye.
#pragma once

namespace Content {

// Registers both scenes with the scene manager (safe to call more than once).
void RegisterUIShowcaseScenes();

}  // namespace Content
