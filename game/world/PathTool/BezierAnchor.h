// One point of a road's path: the point itself, its two control handles and the side handle that
// gives the road's sideways direction and half-width there.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace PathTool {

struct BezierAnchor {
    Engine::Ref<Engine::Transform> anchor;
    // The third Bezier point of the segment that ends here.
    Engine::Ref<Engine::Transform> handle1;
    // The second Bezier point of the segment that starts here; also the end caps' direction.
    Engine::Ref<Engine::Transform> handle2;
    // Direction from the anchor: the road's side; length of its local position: the half-width.
    Engine::Ref<Engine::Transform> handle3;

    bool complete() const { return anchor && handle1 && handle2 && handle3; }
};

}  // namespace PathTool
