// The showcase scenes: pieces of the game shown alone (one screen, one floor's objects, the lobby,
// the carousel, the UI's own documents), for screenshots, for tests and for looking at by eye with
// --scene. They set up what they show and register no state, service, trace or element type of
// the game: the subsystems' front doors have done that before any scene loads.
#pragma once

namespace Content {

// Registers every showcase scene with the scene manager (safe to call more than once).
void RegisterShowcaseScenes();

}  // namespace Content
