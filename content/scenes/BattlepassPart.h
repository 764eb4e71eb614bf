// The battle-pass scene part shown behind the battle-pass screen: a night stage far from the floors
// and the carousel, with a podium that rises and turns, the focused reward's model on it (built
// from the model templates registered here, one per character, skin, mechanic and custom skin of
// the reward table), a ring of light that comes on for a reward just reached, its own key light
// and the camera that draws it over the main one.
#pragma once

namespace Engine {
class GameObject;
}

namespace Content {

// Where the stage stands, away from everything else in the world.
inline constexpr float BATTLEPASS_STAGE_X = -120.0f;

// Builds the part under `root` (the "BattlepassScene" template).
void BuildBattlepassPart(Engine::GameObject& root);
// Registers the reward models the podium shows (safe to call more than once).
void RegisterBattlepassModelTemplates();

}  // namespace Content
