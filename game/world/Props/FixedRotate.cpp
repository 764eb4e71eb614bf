/*
 * Overwrites the world rotation late in each frame, cancelling any turn inherited from the parent.
 */
#include "game/world/Props/FixedRotate.h"

#include "engine/core/Transform.h"

namespace Props {

void FixedRotate::LateUpdate() { transform().SetRotation(Rotation); }

}  // namespace Props
