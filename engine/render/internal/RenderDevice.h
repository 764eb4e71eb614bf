// What draws the gathered frame: the GL ES device when there is a context, else the null device,
// which draws nothing and keeps nothing. Graphics gathers the same views for either, so headless
// runs go through the same scene walk, callbacks and counts as windowed ones.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/internal/RenderFrame.h"

namespace Engine {

class Texture;
struct Overlay2DBatch;
using Overlay2DBatches = std::vector<std::shared_ptr<const Overlay2DBatch>>;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // "null", "OpenGL ES 3.0", ... for logs and tests.
    virtual std::string_view name() const = 0;

    // A frame of `width` x `height` pixels begins; the device clears it to black.
    virtual void BeginFrame(int width, int height) = 0;
    // One camera's view, in camera order.
    virtual void DrawView(const ViewData& view) = 0;
    // The 2D overlay, after every camera (pixels, top-left origin).
    virtual void DrawOverlay(const Overlay2DBatches& batches, int width, int height) = 0;
    virtual void EndFrame() = 0;

    // The pixels of the frame drawn last (rows from the top, alpha 255), or null when the device
    // draws nothing.
    virtual std::shared_ptr<Texture> ReadPixels() = 0;
};

class NullRenderDevice final : public RenderDevice {
public:
    std::string_view name() const override { return "null"; }
    void BeginFrame(int, int) override {}
    void DrawView(const ViewData&) override {}
    void DrawOverlay(const Overlay2DBatches&, int, int) override {}
    void EndFrame() override {}
    std::shared_ptr<Texture> ReadPixels() override { return nullptr; }
};

}  // namespace Engine
