// The desktop window the game is shown in, and the source of its mouse, touch and key events.
#pragma once

#include <memory>
#include <string>

namespace App {

class DesktopWindow {
public:
    // Null (with `error` set) when no window can be opened, e.g. without a display.
    static std::unique_ptr<DesktopWindow> Open(const std::string& title, int width, int height, std::string& error);
    ~DesktopWindow();

    // Feeds pending events to the engine's input; false once the player closed the window.
    bool PumpEvents();
    void Present();

private:
    DesktopWindow() = default;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace App
