// A navigation mesh built at run time from the scene geometry of its object's subtree or the world.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshSource.h"

namespace Engine {

class NavMeshData;
class NavMeshSurface;
class Transform;

enum class NavMeshCollectObjects {
    // Every active object of the world.
    All,
    // This surface's object and its children.
    Children,
};

// What a build asks its geometry sources for.
struct NavMeshCollectRequest {
    const NavMeshSurface& surface;
    // Null when the whole world is collected.
    const Transform* root;
    // Bit n set: objects on layer n count.
    int layerMask;
    // Whether `layer` is collected and `transform` lies under the root (when there is one).
    bool Accepts(const Transform& transform, int layer) const;
};

// Adds the world-space geometry it owns to `source`; `request` says what is wanted.
using NavMeshCollector = std::function<void(const NavMeshCollectRequest& request, NavMeshSource& source)>;

class NavMeshSurface : public Component {
public:
    ~NavMeshSurface() override;

    NavMeshBuildSettings settings;
    NavMeshCollectObjects collectObjects = NavMeshCollectObjects::All;
    int layerMask = ~0;
    // Also build over the solid, resting box and mesh colliders the request accepts.
    bool collectColliders = true;

    // Collects geometry now (the NavMeshGeometry and NavMeshObstacleBox components accepted by
    // the request, the colliders when collectColliders is on, then every registered collector) and builds the mesh, replacing the one this
    // surface had; agents are re-placed on the new meshes at once. Blocking: worker threads build
    // the tiles and are joined before it returns. False, with a log warning saying why, when
    // nothing walkable was found or the build failed; the old mesh is dropped either way. While
    // the surface is disabled the mesh is kept but not used, until it is enabled.
    bool BuildNavMesh();
    // Drops the mesh.
    void RemoveData();

    bool hasData() const { return _data != nullptr; }
    // Polygons in the current mesh; 0 without one.
    int polygonCount() const;

    // Geometry sources outside this folder (physics colliders, game-built meshes) register here.
    // Collectors are called in the order added, by every surface's build, on the main thread.
    // Returns an id for RemoveCollector; collectors outlive world resets, so their owner removes them.
    static int AddCollector(NavMeshCollector collector);
    static void RemoveCollector(int id);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Collect(NavMeshSource& source) const;
    std::shared_ptr<NavMeshData> _data;
};

}  // namespace Engine
