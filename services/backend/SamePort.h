#pragma once
// The daemon serves HTTP over TCP and its region's session server over UDP on one port number.
// Asked for any port, the number TCP hands out may already be held over UDP by another program's
// socket (the games on this machine talk UDP), so a start on any port tries again with another free
// one instead of failing on that collision; a port the caller named is tried once.

#include <string>

namespace Services {

// `bindHttp(wanted)` binds the HTTP side (0: any free port) and returns the port bound, or 0 or
// less when it cannot; `startSession(port)` starts the session server on that number and returns
// an empty string or why it failed, and must leave nothing bound when it fails. Returns the port
// both serve, or 0 with `error` set. A failed session start gives the HTTP side up before the next
// try, so `bindHttp` must release the earlier binding when called again.
template <class BindHttp, class StartSession>
int BindOnePortForBoth(int wanted, int tries, BindHttp&& bindHttp, StartSession&& startSession, std::string& error) {
    const int attempts = wanted == 0 && tries > 1 ? tries : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const int port = bindHttp(wanted);
        if (port <= 0) {
            error = "cannot listen on port " + std::to_string(wanted);
            return 0;
        }
        error = startSession(port);
        if (error.empty()) return port;
    }
    return 0;
}

}  // namespace Services
