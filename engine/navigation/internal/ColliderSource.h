// Feeds the scene's solid, resting physics colliders (boxes and meshes) to a navigation build.
#pragma once

#include <vector>

namespace Engine {

class Component;
struct NavMeshCollectRequest;
class NavMeshSource;

// Skips triggers, character controllers and colliders of bodies the simulation moves; spheres and
// capsules are left out too, as they stand for moving things. `candidates` are the components under
// the request's root (ComponentsUnder).
void CollectColliderGeometry(const NavMeshCollectRequest& request, const std::vector<Component*>& candidates,
                             NavMeshSource& source);

}  // namespace Engine
