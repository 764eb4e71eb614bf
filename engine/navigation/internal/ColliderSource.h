// Feeds the scene's solid, resting physics colliders (boxes and meshes) to a navigation build.
#pragma once

namespace Engine {

struct NavMeshCollectRequest;
class NavMeshSource;

// Skips triggers, character controllers and colliders of bodies the simulation moves; spheres and
// capsules are left out too, as they stand for moving things.
void CollectColliderGeometry(const NavMeshCollectRequest& request, NavMeshSource& source);

}  // namespace Engine
