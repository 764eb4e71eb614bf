// The state machine's action that makes the private session key: MultiplayerGenerateKey finds the
// best region and makes the key, then asks for ElevatorKey. (MultiplayerStart only shows the
// loading screen, the core's own action, while the scene's SessionStarter starts the session on
// the same request.)
//
// A region that cannot be had ends the private ride as a failed start would, through the scene's
// session runner, so the loading screen never stays; an answer that comes once the player has left
// MultiplayerGenerateKey changes nothing.
#pragma once

namespace Multiplayer {

class SessionStates {
public:
    SessionStates() = delete;
    static void Register();
};

}  // namespace Multiplayer
