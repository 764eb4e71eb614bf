// The render pass of each frame: the view of every enabled camera whose picture can be seen (not
// covered by a later camera that clears the colour), then the 2D overlay,
// handed to the current device (the GL ES device of a window or offscreen surface, else the null
// device that draws nothing).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class RenderDevice;
class Texture;

// What the last frame gathered: the same with the null device as with GL.
struct FrameStats {
    int cameras = 0;  // views drawn
    // Every camera fills the screen, so one that clears the colour hides all drawn before it: those
    // are left out and counted here.
    int hidden = 0;
    std::vector<int> drawnCameras;  // instance ids of the cameras drawn, in drawing order
    int draws = 0;                  // mesh draws submitted, summed over the views
    int culled = 0;                 // draws left out because they were outside a view
    int projected = 0;              // projectors' draws over the surfaces they reach, summed over the views
    int lights = 0;                 // lights used by the last view
    int overlayBatches = 0;
    int overlayTriangles = 0;
};

class Graphics {
public:
    // At most this many lights light a view: directional ones first, then the brightest points.
    static constexpr int MAX_LIGHTS = 8;

    // Adds the render hook to the current world (again after World::Reset, which drops hooks).
    static void Install();
    // Gathers and draws one frame; the render hook calls it once per frame.
    static void RenderFrame();

    // The device frames go to. SetDevice does not take ownership: whoever made the device (a
    // window, an offscreen surface) sets it and sets null before destroying it.
    static RenderDevice& device();
    static void SetDevice(RenderDevice* device);
    static bool hasGpu();

    static const FrameStats& lastFrame();

    // The last frame as drawn, rows from the top; null (with a log error) when nothing is drawn
    // (the null device).
    static std::shared_ptr<Texture> CaptureScreen();
};

}  // namespace Engine
