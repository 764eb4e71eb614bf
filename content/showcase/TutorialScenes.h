// Two moments of a new player's first steps in the real main scene, for screenshots and for looking
// at them by eye: "TutorialWarning", the tutorial level's script played on to the warning about the
// altered employee (the wall sunk, the way back laid on the floor), and "LobbyFirstVisit", the lobby
// on a profile's first visit, its hint flying to the run elevator.
#pragma once

namespace Content {

inline constexpr const char* TUTORIAL_WARNING_SCENE = "TutorialWarning";
inline constexpr const char* LOBBY_FIRST_VISIT_SCENE = "LobbyFirstVisit";

// Plays the tutorial level's script on at the pace it allows, as a player who closes each hint at
// once, works the machine and walks into the employee's volume, up to the hint `stopAt` (an index of
// the script's hints), which stays up.
void AddTutorialFastForward(int stopAt);

}  // namespace Content
