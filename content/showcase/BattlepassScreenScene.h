// "BattlepassScreen": the battle-pass screen between rides on a profile at level 5, focused on
// Marco (Chordy), a reward of that level not owned yet, with oil, mind and coins banked, entered
// through the state machine with the pass scene behind it; "BattlepassLevelUp" the same profile just after the level-up, its
// showcase running. For screenshots and for looking at them by eye.
#pragma once

namespace Content {

// Registers both scenes with the scene manager (safe to call more than once).
void RegisterBattlepassScreenScenes();

}  // namespace Content
