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
    int viewWidth = 0, viewHeight = 0;  // pixels the 3D views were drawn at (GraphicsQuality::renderScale)
};

// What the frame costs to draw. The 2D overlay is always drawn at the screen's full resolution.
struct GraphicsQuality {
    // The 3D views are drawn at this share of the screen's pixels each way (clamped to 0.25..1)
    // and scaled up to the screen.
    float renderScale = 1;
    bool projectors = true;  // projected shadows and pools of light
    bool particles = true;   // particle effects
    bool operator==(const GraphicsQuality&) const = default;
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

    // For the frames from the next one on; the default draws everything at full resolution.
    static void SetQuality(const GraphicsQuality& quality);
    static const GraphicsQuality& quality();

    // The last frame as drawn, rows from the top; null (with a log error) when nothing is drawn
    // (the null device).
    static std::shared_ptr<Texture> CaptureScreen();
};

}  // namespace Engine
