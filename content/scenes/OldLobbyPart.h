// The older lobby display in the main scene: no state of the game renders it, so a scene that wants
// it has its state machine render it on entering the lobby in place of the current display.
#pragma once

namespace Core {
class CoreReducer;
}

namespace Content {

// Makes `reducer` render the older lobby display whenever it enters the lobby.
void UseOldLobbyDisplay(Core::CoreReducer& reducer);

}  // namespace Content
