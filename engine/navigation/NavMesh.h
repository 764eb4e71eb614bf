// Path and position queries over every navigation mesh that is currently built.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace Engine {

enum class NavMeshPathStatus {
    // The corners end at the requested target (or its nearest point on the mesh).
    PathComplete,
    // The target is on the mesh but cannot be reached; the corners end as near to it as can be.
    PathPartial,
    // No path: the start or the target is not near any mesh.
    PathInvalid,
};

struct NavMeshPath {
    // World positions from the start point to the end point, both included; straight lines
    // between consecutive corners stay on the mesh.
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

struct NavMeshHit {
    bool hit = false;
    // The point on the mesh (world, metres).
    Vector3 position;
    // Straight-line distance from the queried point to `position`, metres.
    float distance = 0.0f;
};

class NavMesh {
public:
    // A path over all areas from `from` to `to` (world positions near the mesh: within about an
    // agent's reach, the larger of 1 m and twice the agent radius sideways, the agent height
    // vertically). Both ends must lie on the same mesh. Returns true only for a complete path;
    // a partial one still fills `path.corners` and reports PathPartial. Main thread only.
    static bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);

    // The nearest point on any mesh within `maxDistance` metres of `point`. Returns hit.hit.
    static bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit);

    // Meshes currently built and enabled, one per surface.
    static int MeshCount();
};

}  // namespace Engine
