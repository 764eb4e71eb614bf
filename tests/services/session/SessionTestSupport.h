// A session server and clients of the engine's own on loopback, all served from the test's thread:
// each step ticks every client and polls the server, so a test waits for a condition with a
// bounded number of steps, never for a time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/NetworkRunner.h"
#include "services/session/SessionServer.h"

namespace SessionTest {

using namespace Engine;
using namespace Engine::Wire;

inline const CustomProperties PUBLIC_PROPERTIES = {{"VERSION", int32_t{35}}, {"IS_OPEN", true}};
inline constexpr float TICK = 1.0f / 60.0f;

// One peer with everything its callbacks saw.
struct Client {
    NetworkRunner runner;
    std::vector<PlayerId> joined, left;
    std::vector<NetworkId> spawned, despawned;
    std::vector<bool> despawnedWithAuthority;
    std::optional<ShutdownReason> shutdown, disconnected, connectFailed;

    Client() {
        auto& c = runner.Callbacks();
        c.playerJoined = [this](PlayerId p) { joined.push_back(p); };
        c.playerLeft = [this](PlayerId p) { left.push_back(p); };
        c.spawned = [this](NetworkObject& o) { spawned.push_back(o.Id()); };
        c.despawned = [this](NetworkObject& o) {
            despawned.push_back(o.Id());
            despawnedWithAuthority.push_back(o.HasStateAuthority());
        };
        c.shutdown = [this](ShutdownReason r) { shutdown = r; };
        c.disconnected = [this](ShutdownReason r) { disconnected = r; };
        c.connectFailed = [this](ShutdownReason r) { connectFailed = r; };
    }
};

inline SessionStartArgs PublicStart() {
    SessionStartArgs args;
    args.properties = PUBLIC_PROPERTIES;
    return args;
}

inline SessionStartArgs NamedStart(std::string name, bool mayCreate = true, bool hidden = false) {
    SessionStartArgs args = PublicStart();
    args.sessionName = std::move(name);
    args.mayCreate = mayCreate;
    args.hidden = hidden;
    return args;
}

inline ObjectDeclaration Declaration(std::string templateName, std::vector<PropertyValue> defaults, uint8_t flags = 0,
                                     uint8_t standingProperty = 0) {
    return ObjectDeclaration{std::move(templateName), flags, standingProperty, std::move(defaults)};
}

class Loopback {
public:
    explicit Loopback(Services::SessionServerOptions options = {}) : _server(options) {
        auto port = _server.Open("127.0.0.1:0");
        EXPECT_TRUE(port.IsOk()) << port.Error();
        _port = port.ValueOr(0);
    }

    Services::SessionServer& Server() { return _server; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(_port); }

    uint16_t Port() const { return _port; }

    // A client whose server is at `address` (a forwarder), by default the server itself.
    Client& AddClient(std::string address = "") {
        _clients.push_back(std::make_unique<Client>());
        _clients.back()->runner.SetRegions({{_server.Region(), address.empty() ? Address() : address}});
        return *_clients.back();
    }

    // Runs at every step, between the clients and the server (forwarders).
    void OnStep(std::function<void()> between) { _between.push_back(std::move(between)); }

    void Step() {
        for (auto& client : _clients) client->runner.Tick(TICK);
        for (auto& between : _between) between();
        _server.Poll(1);
        for (auto& between : _between) between();
    }

    // Steps until `done` holds; false after `maxSteps` without it.
    bool Until(const std::function<bool()>& done, int maxSteps = 3000) {
        for (int i = 0; i < maxSteps; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // A few more steps, for a test that shows something does not happen.
    void Settle(int steps = 60) {
        for (int i = 0; i < steps; ++i) Step();
    }

    // Starts `client` and steps until it is in the session.
    bool Join(Client& client, const SessionStartArgs& args) {
        auto started = client.runner.Start(args);
        EXPECT_TRUE(started.IsOk()) << started.Error();
        return Until([&] { return client.runner.IsRunning() || client.shutdown.has_value(); }) &&
               client.runner.IsRunning();
    }

    // Spawns on `owner` and steps until every running client has the object; its network id.
    NetworkId Spawn(Client& owner, const ObjectDeclaration& declaration) {
        uint32_t token = owner.runner.Spawn(declaration);
        EXPECT_NE(token, 0u);
        NetworkId id = 0;
        bool everywhere = Until([&] {
            NetworkObject* object = owner.runner.FindSpawned(token);
            if (!object) return false;
            id = object->Id();
            for (auto& client : _clients) {
                if (client->runner.IsRunning() && !client->runner.Find(id)) return false;
            }
            return true;
        });
        EXPECT_TRUE(everywhere);
        return id;
    }

private:
    Services::SessionServer _server;
    uint16_t _port = 0;
    std::vector<std::function<void()>> _between;
    std::vector<std::unique_ptr<Client>> _clients;
};

}  // namespace SessionTest
