// The scripted tutorial level the state machine makes for a player who has not passed it (the
// "TutorialV3" template): three lab rooms of the office theme in a row in front of the ride's
// elevator, a machine in the left room, an altered employee shut behind a wall in the right one,
// the script's cameras and guide ends, and the elevator's return exit, which ends the level.
#pragma once

namespace Content {

// Where the level's pieces stand, in metres (the elevator on the origin, the rooms toward -z).
inline constexpr float TUTORIAL_ROOMS_Z = -5.0f;
inline constexpr float TUTORIAL_SIDE_ROOM_X = 5.0f;  // the machine's room at +x, the employee's at -x

// Registers the "TutorialV3" template (safe to call again).
void RegisterTutorialTemplates();

}  // namespace Content
