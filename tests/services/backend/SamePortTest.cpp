// The daemon's one port number for HTTP and the session server: an any-port start that lands on a
// number already held over UDP tries another, a named port is tried once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/backend/SamePort.h"

namespace {

struct Case {
    const char* name;
    int wanted;
    std::vector<int> handedOut;  // the ports the HTTP side binds, one a try (0: it cannot)
    std::vector<int> udpTaken;   // numbers whose session start fails
    int port;                    // what the start ends on (0: failed)
    int tries;                   // HTTP binds made
};

TEST(SamePortTest, AnAnyPortStartTriesAgainOnAUdpCollisionAndANamedPortOnce) {
    const std::vector<Case> cases = {
        {"free at once", 0, {4100}, {}, 4100, 1},
        {"taken over udp, next free", 0, {4100, 4200, 4300}, {4100, 4200}, 4300, 3},
        {"named port taken over udp", 4100, {4100, 4100}, {4100}, 0, 1},
        {"named port free", 4100, {4100}, {}, 4100, 1},
        {"http cannot bind", 0, {0}, {}, 0, 1},
        {"every try collides", 0, {1, 2, 3, 4}, {1, 2, 3, 4}, 0, 4},
    };
    for (const Case& c : cases) {
        int binds = 0;
        std::string error;
        const int port = Services::BindOnePortForBoth(
            c.wanted, 4,
            [&](int wanted) {
                EXPECT_EQ(wanted, c.wanted) << c.name;
                return c.handedOut.at(binds++);
            },
            [&](int port) -> std::string {
                for (int taken : c.udpTaken)
                    if (taken == port) return "could not listen on " + std::to_string(port);
                return {};
            },
            error);
        EXPECT_EQ(port, c.port) << c.name;
        EXPECT_EQ(binds, c.tries) << c.name;
        EXPECT_EQ(error.empty(), c.port != 0) << c.name << ": " << error;
    }
}

}  // namespace
