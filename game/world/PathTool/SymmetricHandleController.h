// Keeps a path point's two control handles mirrored through the point: dragging one moves the
// other to its reflection, so the curve stays smooth through the point.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/world/PathTool/BezierAnchor.h"

namespace PathTool {

class SymmetricHandleController : public Engine::Component {
public:
    BezierAnchor point;
    Engine::Vector3 lastHandle1Pos;
    Engine::Vector3 lastHandle2Pos;

    void Update() override;

    // A handle this close to where it was last seen has not moved.
    static constexpr float MOVE_THRESHOLD_SQR = 9.99999944e-11f;
};

}  // namespace PathTool
