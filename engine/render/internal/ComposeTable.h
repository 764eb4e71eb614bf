// The game reads keys, never typed text, so the compose table that libX11 parses when SDL opens the
// X input method (thousands of sequences for a UTF-8 locale, a good share of the window's start) is
// of no use to it. While one of these lives the table named is an empty one, unless the player named
// a table of their own; the variable goes again with it, so that nothing the game starts later (a
// browser) inherits it. Main thread, before other threads read the environment.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace Engine {

class EmptyComposeTable {
public:
    static constexpr const char* VARIABLE = "XCOMPOSEFILE";

    EmptyComposeTable() {
        const char* own = std::getenv(VARIABLE);
        if (own) _before = own;
        _set = !(own && *own) && ::setenv(VARIABLE, "/dev/null", 1) == 0;
    }
    ~EmptyComposeTable() {
        if (!_set) return;
        if (_before) {
            ::setenv(VARIABLE, _before->c_str(), 1);
        } else {
            ::unsetenv(VARIABLE);
        }
    }
    EmptyComposeTable(const EmptyComposeTable&) = delete;
    EmptyComposeTable& operator=(const EmptyComposeTable&) = delete;

private:
    std::optional<std::string> _before;  // set, even to nothing, before
    bool _set = false;
};

}  // namespace Engine
