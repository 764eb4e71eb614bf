// A solid box of scene geometry (floor slab, wall, crate) that navigation surfaces build on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMeshSource.h"

namespace Engine {

class NavMeshObstacleBox : public Component {
public:
    // In the object's local space, metres: the box's centre and full edge lengths.
    Vector3 center;
    Vector3 size = Vector3::One();
    // False: agents go around the box and never stand on it, however low or flat it is.
    bool walkable = true;

    // Adds the box in world space: centre through the transform, edges scaled by its lossy scale
    // (exact unless a rotated parent scales unevenly) and turned by its rotation.
    void AppendTo(NavMeshSource& source) const;
};

}  // namespace Engine
