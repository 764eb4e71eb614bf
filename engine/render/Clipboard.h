// The system clipboard, as far as the game writes to it: a text the player copies to share it.
//
// The window system holds the clipboard, so copying works while a window is open (the SDL video
// subsystem, which Window opens); without one, as in headless runs, a copy is logged and nothing is
// copied. Texts longer than MAX_TEXT bytes or holding a NUL byte are refused. Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace Engine {

class Clipboard {
public:
    Clipboard() = delete;

    static constexpr size_t MAX_TEXT = 4096;  // bytes

    // Puts `text` on the clipboard; success as well when there is no window and only the log says so.
    static Status SetText(std::string_view text);
    // The clipboard's text; empty without a window or when it holds no text.
    static std::string GetText();
    // Whether a copy reaches the window system now.
    static bool Available();
};

}  // namespace Engine
