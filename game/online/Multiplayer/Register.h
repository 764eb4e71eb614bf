// The multiplayer play's front door: the session start's states of the game flow.
#pragma once

namespace Game {

// Safe to call again: every registration replaces its own earlier one.
void RegisterMultiplayer();

}  // namespace Game
