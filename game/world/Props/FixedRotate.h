// Holds its object at one world rotation whatever its parent does, set every frame after the
// others have moved (a label or a light on a turning carousel).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Props {

class FixedRotate : public Engine::Component {
public:
    // Authored.
    Engine::Quaternion Rotation;

protected:
    void LateUpdate() override;
};

}  // namespace Props
