// A UDP forwarder between one client and the session server that loses, delays and reorders
// datagrams, or swallows them all, as a bad network would. Pumped from the test's thread; its
// randomness is seeded, so a run can be replayed.
#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace SessionTest {

class LossyForwarder {
public:
    LossyForwarder(uint16_t serverPort, uint32_t seed) : _random(seed) {
        enet_address_set_host(&_server, "127.0.0.1");
        _server.port = serverPort;
        _front = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        _back = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        ENetAddress any{};
        enet_address_set_host(&any, "127.0.0.1");
        any.port = 0;
        enet_socket_bind(_front, &any);
        enet_socket_bind(_back, &any);
        enet_socket_set_option(_front, ENET_SOCKOPT_NONBLOCK, 1);
        enet_socket_set_option(_back, ENET_SOCKOPT_NONBLOCK, 1);
        ENetAddress bound{};
        enet_socket_get_address(_front, &bound);
        _port = bound.port;
    }
    ~LossyForwarder() {
        enet_socket_destroy(_front);
        enet_socket_destroy(_back);
    }
    LossyForwarder(const LossyForwarder&) = delete;
    LossyForwarder& operator=(const LossyForwarder&) = delete;

    // Where the client connects.
    std::string Address() const { return "127.0.0.1:" + std::to_string(_port); }

    // The share of datagrams lost (0 to 1) and the most pumps one may be held back (reordering).
    void SetLoss(double loss, int maxDelay) {
        _loss = loss;
        _maxDelay = maxDelay;
    }
    // Nothing passes either way, as when the client's process is killed.
    void Cut() { _cut = true; }

    uint64_t Dropped() const { return _dropped; }

    void Pump() {
        ++_pump;
        Receive(_front, true);
        Receive(_back, false);
        // Due datagrams leave in the order they fall due, which is not the order they came in.
        std::vector<Held> still;
        for (auto& held : _held) {
            if (held.due > _pump) {
                still.push_back(std::move(held));
                continue;
            }
            ENetBuffer buffer{held.bytes.data(), held.bytes.size()};
            if (held.toServer) {
                enet_socket_send(_back, &_server, &buffer, 1);
            } else if (_haveClient) {
                enet_socket_send(_front, &_client, &buffer, 1);
            }
        }
        _held = std::move(still);
    }

private:
    struct Held {
        std::vector<uint8_t> bytes;
        bool toServer;
        uint64_t due;
    };

    void Receive(ENetSocket socket, bool fromClient) {
        uint8_t data[4096];
        for (int i = 0; i < 1024; ++i) {
            ENetAddress from{};
            ENetBuffer buffer{data, sizeof data};
            int received = enet_socket_receive(socket, &from, &buffer, 1);
            if (received <= 0) return;
            if (fromClient) {
                _client = from;
                _haveClient = true;
            }
            if (_cut || std::uniform_real_distribution<double>(0, 1)(_random) < _loss) {
                ++_dropped;
                continue;
            }
            uint64_t delay = _maxDelay > 0 ? _random() % static_cast<uint64_t>(_maxDelay + 1) : 0;
            _held.push_back({std::vector<uint8_t>(data, data + received), fromClient, _pump + delay});
        }
    }

    std::mt19937 _random;
    ENetAddress _server{};
    ENetAddress _client{};
    bool _haveClient = false;
    ENetSocket _front;
    ENetSocket _back;
    uint16_t _port = 0;
    double _loss = 0;
    int _maxDelay = 0;
    bool _cut = false;
    uint64_t _pump = 0;
    uint64_t _dropped = 0;
    std::vector<Held> _held;
};

}  // namespace SessionTest
