// The state machine's actions for the pass screens: the battle pass, the rooms pass and the
// companion picker, with the scene part shown behind each.
//
// Register hands them to every state machine that starts afterwards; the content calls it at
// start-up. The scene parts are made from the templates of their names unless the scene sets
// others.
#pragma once

namespace Battlepass {

class PassStates {
public:
    PassStates() = delete;

    // The scene parts these states make, by the names the state machine keeps them under.
    static constexpr const char* BATTLEPASS_SCENE = "BattlepassScene";
    static constexpr const char* BP_ROOMS_SCENE = "BpRoomsScene";
    static constexpr const char* RABUBU_SCENE = "RabubuScene";

    // Safe to call again: the set is registered once, under "pass".
    static void Register();
};

}  // namespace Battlepass
