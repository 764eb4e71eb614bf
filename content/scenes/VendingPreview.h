// The vending scene part's preview: the four run items on a lit shelf, away from the floor, and
// the preview camera that slides along them to the item the vending screen shows. Its camera
// draws over the main one, so while the part is active the player sees the item and the screen.
#pragma once

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Content {

// A "VendingScene" object under `parent` (a root object when null), inactive as authored: the
// vending state activates it. Each time it comes on, its camera starts on GameState::PreviewItem
// (the item the state opens on), then follows the browsing.
Engine::GameObject* BuildVendingPreview(Engine::Transform* parent = nullptr);

}  // namespace Content
