// Two scenes that show the lobby hub alone, for screenshots and for looking at it by eye:
// "LobbyHub", the hub as a player at level 3 finds it, and "LobbyDialog", the same with the
// figure's line in the dialog overlay.
#pragma once

namespace Content {

inline constexpr const char* LOBBY_HUB_SCENE = "LobbyHub";
inline constexpr const char* LOBBY_DIALOG_SCENE = "LobbyDialog";

// Registers the two scenes above (safe to call again).
void RegisterLobbyScenes();

}  // namespace Content
