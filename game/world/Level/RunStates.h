// The state machine's actions that start and carry a single-player ride: BpSpInit starts it in the
// battle-pass room the player chose, NextRoom moves to the next floor of the same run, and the run
// clean-ups take the floor, the elevator and the player character away again.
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
// floor started, and once it reports ready the door opens and Play is requested. Main thread only.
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
    // The scene part a ride is played from.
    static constexpr const char* ELEVATOR = "Elevator";

    // Safe to call again: the set is registered once, under "run".
    static void Register();

    // The clean-ups of a run on `machine` (which must have started with these states): the floor
    // generator the scene sets, the ride's floor, the lights, and every placed run item back to its
    // pool; Cleanup then also destroys the elevator and despawns the player character. Each finds
    // nothing left to remove when run again.
    static void CleanupPartial(Core::CoreReducer& machine);
    static void Cleanup(Core::CoreReducer& machine);
};

}  // namespace Level
