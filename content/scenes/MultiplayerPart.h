// The "Multiplayer" scene's own part: the session runner with the components that start the
// session, turn its end into the way back and open the scene's flow; and the online floor, made of
// the same room pieces, generators and floor objects as a single-player floor, whose shared state
// lives on the session's scene-placed networked objects.
#pragma once

namespace Engine {
class GameObject;
class Light;
}  // namespace Engine

namespace Multiplayer {
class SessionRunner;
}

namespace Content {

// The online elevator's template: the car the players start a floor in.
inline constexpr const char* ONLINE_ELEVATOR_TEMPLATE = "MpElevator";
void RegisterOnlineFloorTemplates();

// The "Session" object under the scene root: SessionRunner, SessionStarter, ConnectionController
// and MpMenuInit.
Multiplayer::SessionRunner* BuildSession();

// A single-player floor's registries, and the one of the characters in the elevator's cabin that the
// next-floor exit counts.
void AddOnlineFloorRegistries(Engine::GameObject& floor);

// The "Floor" object: the registries, the light over `sun`, the navigation, the elevator with a spawn
// point per player, the ten themes' generators over one shared map, the floor controller, and the
// scene-placed networked objects in this order (their scene ids): the spawner, the floor state, the
// generator state, the runner that ticks the floor controller on its authority, the machine
// listener that keeps the floor's finished-machine count; then the player
// spawner that starts the floor and places this peer's character once it has joined, seen until then
// by `camera`.
Engine::GameObject* BuildOnlineFloor(Multiplayer::SessionRunner& runner, Engine::Light* sun,
                                     Engine::GameObject* camera);

}  // namespace Content
