// The components a navigation build looks at, found with one walk of the scene or of a piece instead
// of one walk, and a dynamic_cast of every component, for each kind looked for: a floor's build looks
// for six kinds over a few thousand components, once for each piece and once more for the rest.
#pragma once

#include <vector>

namespace Engine {

class Component;
class Transform;

// The components of active objects under `root` (itself included), depth-first as
// GameObject::GetComponentsInChildren lists them; of the whole world when null, in
// World::FindObjectsOfType's order. Components being destroyed are left out.
std::vector<Component*> ComponentsUnder(const Transform* root);

// Those of `all` that are a T, in their order: T is one of NavMeshIgnore, NavMeshBlock,
// NavMeshGeometry, NavMeshObstacleBox, BoxCollider and MeshCollider.
template <class T>
std::vector<T*> OfKind(const std::vector<Component*>& all);

}  // namespace Engine
