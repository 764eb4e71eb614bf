// The "Multiplayer" scene's own part: the session runner with the components that start the
// session, turn its end into the way back, and open the scene's flow.
#pragma once

namespace Engine {
class GameObject;
}

namespace Content {

// The "Session" object under the scene root: SessionRunner, SessionStarter, ConnectionController
// and MpMenuInit.
Engine::GameObject* BuildSession();

}  // namespace Content
