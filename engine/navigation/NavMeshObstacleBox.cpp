/*
 * Places a local box in world space and hands it to the source.
 */
#include "engine/navigation/NavMeshObstacleBox.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

void NavMeshObstacleBox::AppendTo(NavMeshSource& source) const {
    const Transform& t = transform();
    Vector3 scale = t.lossyScale();
    // Lengths stay positive under mirroring: an edge of 3 scaled by -2 gives 6.
    Vector3 worldSize{std::fabs(size.x * scale.x), std::fabs(size.y * scale.y), std::fabs(size.z * scale.z)};
    source.AddBox(t.TransformPoint(center), worldSize, t.rotation(), walkable);
}

}  // namespace Engine
