// The Main scene's ride part: what a single-player floor is made of and the floor controller of each
// rooms-pass room that has one, handed to the state machine so that BpSpInit can start a ride there.
#pragma once

namespace Engine {
class GameObject;
class Light;
}  // namespace Engine

namespace Core {
class CoreReducer;
}

namespace Content {

// The "Ride" object under the scene root: the registries a floor's objects join, the simulation runner,
// the ten themes' generators, the items pool over its factory, the buff and debuff controllers, the light
// controller over `sun`, the navigation surface, the player's start and the switch point, the floor
// controllers of the rooms DepartmentA to DepartmentC and the BpRoomController that maps the other rooms
// to their states, which `machine` holds under RunStates::BP_ROOM_CONTROLLER, and what draws the next
// floor's room pieces ahead while the lobby or the cards screen is shown; and, apart from it, the
// vending display shown behind the vending screen, held under RunStates::VENDING_SCENE.
Engine::GameObject* BuildRide(Core::CoreReducer& machine, Engine::Light* sun);

// The pieces of the ride that the online floor shares: the registries a floor's objects join, the
// light controller over `sun`, and the camera that looks down on a standing floor until the player
// character's own comes.
void AddFloorRegistries(Engine::GameObject& ride);
void BuildFloorLight(Engine::GameObject& ride, Engine::Light* sun);
void BuildFloorCamera(Engine::GameObject& ride);

}  // namespace Content
