// The rooms-pass scene part shown behind the rooms-pass screen: the battle pass's night stage with
// a slowly turning table that carries the focused room's model (a little diorama per room of the
// rooms pass, registered here: each department in its own colours with as many machines as its
// floor holds, and the challenge room's ball arena), a ring of light for a room just reached, its
// own key light and the camera that draws it over the main one.
#pragma once

namespace Engine {
class GameObject;
}

namespace Content {

// Builds the part under `root` (the "BpRoomsScene" template).
void BuildBpRoomsPart(Engine::GameObject& root);
// Registers the room models the table shows (safe to call more than once).
void RegisterBpRoomModelTemplates();

}  // namespace Content
