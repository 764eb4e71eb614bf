// One port number for two services, one over TCP and one over UDP (the services and their session
// server): a free TCP port drawn by the system may be held over UDP by another program, so when any
// port will do, another is drawn.
#pragma once

namespace App {

// `bindTcp(asked)` binds the first service and gives the port it took (asked, or a free one for 0),
// or 0 or less when it cannot; `bindUdp(port)` starts the second on that number, true when it could.
// Returns the port both hold, or 0 or less. A port that was asked for (not 0) is tried once; for 0, at
// most `draws` ports are drawn. Each draw binds afresh, so `bindTcp` starts over what a failed draw
// bound.
template <class BindTcp, class BindUdp>
int BindOnePortNumber(int asked, int draws, BindTcp bindTcp, BindUdp bindUdp) {
    for (int draw = 0; draw < (asked == 0 ? draws : 1); ++draw) {
        const int port = bindTcp(asked);
        if (port <= 0) return port;
        if (bindUdp(port)) return port;
    }
    return 0;
}

}  // namespace App
