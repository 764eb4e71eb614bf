// The run-modifier cards in a scene: their model and pictures, which the main scene carries, and
// "CardsScreen", the cards screen as a run shows it between two floors, for screenshots and for
// looking at it by eye.
#pragma once

namespace Engine {
class GameObject;
}

namespace Content {

// A "Cards" object with the cards' controller and the picture of each card.
Engine::GameObject* BuildCards();

// Registers "CardsScreen" with the scene manager (safe to call more than once).
void RegisterCardsScreenScene();

}  // namespace Content
