#include "engine/navigation/NavMeshGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/internal/LocalToWorld.h"

namespace Engine {

void NavMeshGeometry::AppendTo(NavMeshSource& source) const {
    const Transform& t = transform();
    std::vector<Vector3> world = LocalToWorld(t).Points(vertices);
    Vector3 s = t.lossyScale();
    if (s.x * s.y * s.z >= 0.0f) {
        source.AddMesh(world, indices, walkable);
        return;
    }
    // A mirroring scale turns clockwise faces anticlockwise; swap two corners to undo it.
    std::vector<int> flipped(indices);
    for (size_t i = 0; i + 2 < flipped.size(); i += 3) std::swap(flipped[i + 1], flipped[i + 2]);
    source.AddMesh(world, flipped, walkable);
}

}  // namespace Engine
