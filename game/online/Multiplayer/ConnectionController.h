// Receives the session runner's callbacks for the game: a shutdown becomes the exit reason the
// player is shown (a full session, a session not found) and OnSessionExit; a lost or failed
// connection is written to the console, and the shutdown that follows ends the session.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/net/Wire.h"

namespace Multiplayer {

class SessionRunner;

class ConnectionController : public Engine::Component {
public:
    // Authored: the scene's session runner (SessionRunner::Current when unset).
    Engine::Ref<SessionRunner> Runner;

    void OnShutdown(Engine::Wire::ShutdownReason reason);
    void OnDisconnectedFromServer(Engine::Wire::ShutdownReason reason);
    void OnConnectFailed(Engine::Wire::ShutdownReason reason);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Engine::Subscription> _listening;
};

}  // namespace Multiplayer
