// A GL context without a window (EGL, surfaceless), drawing frames into a framebuffer of the
// screen size: headless screenshots and the render benchmarks.
//
// Making one sets its GL device for Graphics; destroying it puts the null device back. Frames
// are as large as engine/input's screen size. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Result.h"

namespace Engine {

class OffscreenSurface {
public:
    // Fails when no GL ES 3.0 or GL 3.3 context can be made without a window.
    static Result<std::unique_ptr<OffscreenSurface>> Create();
    ~OffscreenSurface();

    const std::string& contextDescription() const;

private:
    OffscreenSurface() = default;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
