// The renderer's test scene "RenderTest": lit boxes and shapes, a fill level, particles, a label
// and a frame-stepped sprite effect, for screenshots and for looking at the renderer by eye.
#pragma once

namespace Content {

// Registers the scene "RenderTest" with the scene manager (safe to call more than once).
void RegisterRenderTestScene();

}  // namespace Content
