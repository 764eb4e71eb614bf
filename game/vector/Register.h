// The vector images' front door: the SVG element type and the picture loader for .svg files.
#pragma once

namespace Game {

// Safe to call again: every registration replaces its own earlier one.
void RegisterVector();

}  // namespace Game
