// A session server on loopback for the peers of one process, and the frame pump that steps the world
// and then lets the server answer, so that every peer's runner hears what the others sent last frame.
// Over any engine fixture: the tests that keep a profile put it under the session as well.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "game/online/Multiplayer/SessionRunner.h"
#include "services/session/SessionServer.h"
#include "tests/support/EngineFixture.h"

namespace MpTest {

template <class Base = Testing::EngineFixture>
class LoopbackSession : public Base {
protected:
    static constexpr double FRAME = 1.0 / 50.0;

    void SetUp() override {
        Base::SetUp();
        auto port = _server.Open("127.0.0.1:0");
        ASSERT_TRUE(port.IsOk()) << port.Error();
        _address = "127.0.0.1:" + std::to_string(port.ValueOr(0));
    }

    void Frame() {
        Base::Step(1, FRAME);
        _server.Poll(1);
    }

    bool Until(const std::function<bool()>& done, int frames = 1500) {
        for (int i = 0; i < frames && !done(); ++i) Frame();
        return done();
    }

    // Frames for a test that shows something does not happen (or has settled).
    void Settle(int frames = 30) {
        for (int i = 0; i < frames; ++i) Frame();
    }

    // A peer's session runner on `root`, spawning under it and finding this server.
    Multiplayer::SessionRunner* AddRunner(Engine::GameObject& root) const {
        auto* runner = root.AddComponent<Multiplayer::SessionRunner>();
        runner->SpawnParent = &root.transform();
        runner->UseRegions({{"local", _address}});
        return runner;
    }

    Services::SessionServer& Server() { return _server; }

private:
    Services::SessionServer _server;
    std::string _address;
};

}  // namespace MpTest
