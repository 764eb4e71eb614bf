// The state machine's actions that start, carry and end a single-player ride: BpSpInit starts it in
// the battle-pass room the player chose, NextRoom moves to the next floor of the same run, Revive
// brings the player character back after a death, Vending shows the vending display behind its
// screen, Cards draws a new hand; SaveOil and LoseOil end the ride, ScoreboardInit checks the floor
// reached against the daily board, ScoreboardSubmit uploads it and Stats closes the run; the run
// clean-ups take the floor, the elevator and the player character away again. The states that only
// show a screen (Play, Machine, Death, Win, Scoreboard, ScoreboardAuth) are the core's own.
//
// Register hands them to every state machine that starts afterwards; the content calls it at
// start-up. A machine finds the rooms' floor controllers on the scene object it holds under
// BP_ROOM_CONTROLLER (a Level::BpRoomController), and the floor generator that CleanupPartial cleans
// up, when the scene sets one, under FLOOR_GENERATOR. The elevator is its scene part ELEVATOR, made
// from the template of that name unless the scene sets another.
//
// Timeline of BpSpInit: six jobs, one at the end of each frame: render Loading; reset the run and
// count the session; make the elevator; start the floor; spawn the player character; request Play.
// NextRoom: at once the floor number rises and the floor's run state is reset; then, at the ends of
// three frames: the floor-changed event and the old floor's clean-up; the lights back on; the new
// floor started, and once it reports ready the door opens and Play is requested. A floor not ready
// within FLOOR_WAIT_LIMIT seconds of real time (or whose controller goes) is logged as an error and
// the ride ends as lost oil. NextRoom outside a ride (the development key) changes nothing of the run
// and goes back to the state it came from.
//
// ScoreboardInit: the ride timer is written to the console, then two jobs: render Loading; ask the
// leaderboard, whose answer sets GameState::HasScoreboard and requests Stats. ScoreboardSubmit
// uploads the floor reached; the outcome is raised at once and a second later logged, kept in
// GameState::HasSubmit (true only when the upload landed, so a failed one can be tried again) and
// followed by Stats. Main thread only.
#pragma once

namespace Core {
class CoreReducer;
}

namespace Level {

class RunStates {
public:
    RunStates() = delete;

    // Scene objects of the state machine these states read (CoreReducer::SceneObjects).
    static constexpr const char* BP_ROOM_CONTROLLER = "BpRoomController";
    static constexpr const char* FLOOR_GENERATOR = "FloorGenerator";
    // The display behind the vending screen, shown only while Vending is current.
    static constexpr const char* VENDING_SCENE = "VendingScene";
    // The scene part a ride is played from.
    static constexpr const char* ELEVATOR = "Elevator";
    // Longest wait for the next floor to stand, seconds of real time.
    static constexpr double FLOOR_WAIT_LIMIT = 10.0;

    // Safe to call again: the set is registered once, under "run".
    static void Register();

    // The clean-ups of a run on `machine` (which must have started with these states): the floor
    // generator the scene sets, the ride's floor, the lights, and every placed run item back to its
    // pool; Cleanup then also destroys the elevator, despawns the player character and lets the
    // ride go. Each finds nothing left to remove when run again (the end of a ride runs Cleanup
    // twice: at banking and at the statistics).
    static void CleanupPartial(Core::CoreReducer& machine);
    static void Cleanup(Core::CoreReducer& machine);
};

}  // namespace Level
