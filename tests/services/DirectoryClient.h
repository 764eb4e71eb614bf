// A game's way into a session from the services URL alone: read the region directory through the
// engine's services client, point a session client at the listed region and start a session.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/NetworkRunner.h"
#include "engine/services/RegionDirectory.h"
#include "engine/services/Services.h"

namespace ServicesTest {

// A loopback socket of `type` on `port` (0: any free one); its port, or -1.
inline int BindLoopback(int type, int port, int& socket) {
    socket = ::socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// Pumps `pump` until `done` holds, for at most `limit` of real time.
inline bool PumpWhile(const std::function<void()>& pump, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The directory at `baseUrl`, read as the game reads it.
inline Engine::Result<std::vector<Engine::RegionAddress>> ReadDirectory(const std::string& baseUrl) {
    Engine::Services::Connection::Connect(baseUrl);
    std::optional<Engine::Result<std::vector<Engine::RegionAddress>>> answer;
    Engine::Services::RegionDirectory::Get([&](auto regions) { answer = std::move(regions); });
    const bool answered = PumpWhile([] { Engine::Services::Connection::Pump(); }, [&] { return answer.has_value(); });
    Engine::Services::Connection::Reset();
    if (!answered) return Engine::Result<std::vector<Engine::RegionAddress>>::Failure("no answer");
    return *answer;
}

// Starts a public session on the directory's first region; true once `runner` is in it.
inline bool StartSession(Engine::NetworkRunner& runner, const std::vector<Engine::RegionAddress>& directory) {
    std::optional<Engine::Wire::ShutdownReason> ended;
    runner.Callbacks().shutdown = [&](Engine::Wire::ShutdownReason reason) { ended = reason; };
    runner.SetRegions(directory);
    Engine::SessionStartArgs args;
    args.properties = {{"IS_OPEN", true}};
    auto started = runner.Start(args);
    EXPECT_TRUE(started.IsOk()) << started.Error();
    const bool running =
        PumpWhile([&] { runner.Tick(1.0f / 60.0f); }, [&] { return runner.IsRunning() || ended.has_value(); });
    EXPECT_FALSE(ended.has_value()) << "the session ended, reason " << (ended ? static_cast<int>(*ended) : -1);
    runner.Callbacks().shutdown = nullptr;
    return running && runner.IsRunning();
}

}  // namespace ServicesTest
