// "CardsScreen": the cards screen as a run shows it between two floors, for screenshots and for
// looking at it by eye.
#pragma once

namespace Content {

// Registers "CardsScreen" with the scene manager (safe to call more than once).
void RegisterCardsScreenScene();

}  // namespace Content
