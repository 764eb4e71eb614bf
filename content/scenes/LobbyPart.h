// The lobby hub the state machine makes behind the lobby screen (the "Lobby" template): the atrium with
// its four hub floors, the inner elevator that carries the chosen character between them, the locks
// that open the upper floors at battle-pass levels 1, 3 and 5, the reward stands, the run elevator
// that starts the next ride, the guide of the first visit and a friendly figure to meet.
#pragma once

#include <string>

namespace Engine {
class GameObject;
}

namespace Content {

// The hub floor each upper floor's lock opens at, the floor's number being its index.
inline constexpr int LOBBY_LOCK_LEVELS[] = {0, 1, 3, 5};

// Registers the "Lobby" template and the figures' templates (safe to call again).
void RegisterLobbyTemplates();

}  // namespace Content
