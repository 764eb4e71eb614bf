/*
 * Compares both handles each frame with where they were last seen and reflects the unmoved one
 * through the anchor.
 */
#include "game/world/PathTool/SymmetricHandleController.h"

namespace PathTool {

using Engine::Vector3;

void SymmetricHandleController::Update() {
    if (!point.anchor || !point.handle1 || !point.handle2) return;
    const Vector3 anchor = point.anchor->position();
    const Vector3 handle1 = point.handle1->position();
    const Vector3 handle2 = point.handle2->position();
    // When both moved in one frame the incoming handle wins.
    if ((handle1 - lastHandle1Pos).SqrMagnitude() >= MOVE_THRESHOLD_SQR) {
        // With the anchor at x = 2 and handle1 dragged to x = 5, handle2 lands at 2 - (5 - 2) =
        // -1.
        point.handle2->SetPosition(anchor - (handle1 - anchor));
    } else if ((handle2 - lastHandle2Pos).SqrMagnitude() >= MOVE_THRESHOLD_SQR) {
        point.handle1->SetPosition(anchor - (handle2 - anchor));
    } else {
        return;
    }
    // Read back after the mirroring, so the handle just written here does not count as moved next
    // frame.
    lastHandle1Pos = point.handle1->position();
    lastHandle2Pos = point.handle2->position();
}

}  // namespace PathTool
