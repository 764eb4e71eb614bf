// One port number for the services over TCP and their session server over UDP.
#include "app/PortDraw.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// The TCP ports the system hands out in turn for any port; the numbers held over UDP elsewhere.
struct Ports {
    std::vector<int> free;
    std::set<int> heldOverUdp;
    std::vector<int> asked;
    size_t next = 0;

    int Bind(int port) {
        asked.push_back(port);
        if (port != 0) return port;
        return next < free.size() ? free[next++] : -1;
    }
};

TEST(PortDraw, AnyPortIsDrawnAgainWhileItsNumberIsHeldOverUdp) {
    struct Case {
        const char* name;
        int asked;
        std::vector<int> free;
        std::set<int> heldOverUdp;
        int port;
        std::vector<int> tries;
    };
    const Case cases[] = {
        {"the first drawn is free over UDP too", 0, {5001, 5002}, {}, 5001, {0}},
        {"the first drawn is held over UDP", 0, {5001, 5002}, {5001}, 5002, {0, 0}},
        {"every draw is held over UDP", 0, {5001, 5002, 5003}, {5001, 5002, 5003}, 0, {0, 0, 0}},
        {"no free TCP port", 0, {}, {}, -1, {0}},
        {"a port asked for is tried once", 8480, {}, {8480}, 0, {8480}},
        {"a port asked for and free", 8480, {}, {}, 8480, {8480}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        Ports ports{entry.free, entry.heldOverUdp, {}, 0};
        const int port = App::BindOnePortNumber(
            entry.asked, 3, [&](int asked) { return ports.Bind(asked); },
            [&](int bound) { return !ports.heldOverUdp.contains(bound); });
        EXPECT_EQ(port, entry.port);
        EXPECT_EQ(ports.asked, entry.tries);
    }
}

}  // namespace
