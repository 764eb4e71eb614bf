// The tutorial's guide figure: a small hovering helper that trails the player, turns its head to
// them and points, hand moving to and fro, at the current stage's target. It shows only while the
// tutorial is on.
#pragma once

namespace Engine {
class GameObject;
}

namespace Content {

// Builds the figure under `parent`, with its stage-bound toggle.
Engine::GameObject* BuildGuideFigure(Engine::GameObject& parent);

}  // namespace Content
