// "SaveOilScreen" and "LoseOilScreen": the main scene's banking and lost-oil screens as the end of a
// ride on its fifth floor shows them, entered through the state machine; for screenshots and for
// looking at them by eye.
#pragma once

namespace Content {

// Registers both scenes with the scene manager (safe to call more than once).
void RegisterBankingScreenScenes();

}  // namespace Content
