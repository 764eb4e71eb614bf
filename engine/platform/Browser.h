// Opens web addresses in the system's browser: on the desktop the default browser through xdg-open,
// started directly with the address as its one argument (never through a shell, so nothing in the
// address is ever run); headless, the address is logged and nothing is opened.
//
// Only http and https addresses of at most MAX_URL bytes, without blanks or control characters,
// are opened; anything else is refused with a reason. Open returns as soon as the opener is
// started: whether a browser then shows the page is not known to the game. Main thread only.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/core/Result.h"

namespace Engine {

class Browser {
public:
    Browser() = delete;

    static constexpr size_t MAX_URL = 2048;  // bytes
    static constexpr const char* OPENER = "xdg-open";

    // `url` as given ("https://example.com/a?b=c"): the reason it is refused, or success once the
    // opener has started (headless: once the address is logged).
    static Status Open(std::string_view url);
    // The reason `url` may not be opened, or success.
    static Status Check(std::string_view url);

    // Headless runs open nothing. Headless until the app says it has a desktop.
    static void SetHeadless(bool headless);
    static bool headless();
    // Tests: headless again.
    static void ResetForTests();
};

}  // namespace Engine
