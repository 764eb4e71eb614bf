// The desktop window the game is shown in: an SDL window with an OpenGL ES 3.0 context that
// frames are drawn into, and the source of its mouse, touch and key events.
//
// Opening it makes the GL device current for Graphics and sets the screen size that engine/input
// reports (the drawable's pixels, kept up to date on resize, so the 3D view and the UI follow the
// window). Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Result.h"

namespace Engine {

// A size in window points (pixels on most displays).
struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

class Window {
public:
    // The share of the display's usable height a window may take at most, so that its title bar
    // and its bottom edge stay on screen.
    static constexpr double MAX_DISPLAY_SHARE = 0.9;

    // A resizable window of `wanted` points, scaled down to fit the primary display (FitToDisplay)
    // and centred in its usable area. Fails when no window or no GL context can be made, e.g.
    // without a display. Tries OpenGL ES 3.0 first and desktop OpenGL 3.3 core only if that fails;
    // the log says which.
    static Result<std::unique_ptr<Window>> Open(const std::string& title, WindowSize wanted);
    // `wanted` scaled down, keeping its shape, to at most MAX_DISPLAY_SHARE of the usable height and
    // all of the usable width; never scaled up. At least 1 x 1.
    static WindowSize FitToDisplay(WindowSize wanted, WindowSize usable);
    ~Window();

    // Feeds pending events to engine/input; false once the player closed the window.
    bool PumpEvents();
    // Shows the frame drawn since the last call.
    void Present();

    // Drawable size in pixels (larger than the window's size in points on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    // "OpenGL ES 3.0 (...)" or "OpenGL 3.3 core (...)": the context in use.
    const std::string& contextDescription() const;

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
