// A triangle mesh in its object's local space that navigation surfaces build on.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMeshSource.h"

namespace Engine {

class NavMeshGeometry : public Component {
public:
    // Local positions (metres) and three indices per triangle, clockwise seen from the walkable
    // side (the renderer's front face). The surface reads them at build time; later edits count
    // from the next build.
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    // False: the triangles block agents but are never walked on.
    bool walkable = true;

    // Adds the triangles in world space (through the object's transform, scale included; a
    // mirroring scale keeps the walkable side up).
    void AppendTo(NavMeshSource& source) const;
};

}  // namespace Engine
