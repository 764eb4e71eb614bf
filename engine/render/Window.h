// The desktop window the game is shown in: an SDL window with an OpenGL ES 3.0 context that
// frames are drawn into, and the source of its mouse, touch and key events.
//
// Opening it makes the GL device current for Graphics and sets the screen size that engine/input
// reports (the drawable's pixels, kept up to date on resize). Main thread only.
#pragma once

#include <memory>
#include <string>

namespace Engine {

class Window {
public:
    // Null (with `error` set) when no window or no GL context can be made, e.g. without a display.
    // Tries OpenGL ES 3.0 first and desktop OpenGL 3.3 core only if that fails; the log says which.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string& error);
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
