// Keeps its object facing the scene's camera (the first in the camera registry), turned on
// every fixed step.
#pragma once

#include "engine/core/Component.h"

namespace Props {

class CameraLook : public Engine::Component {
protected:
    void FixedUpdate() override;
};

}  // namespace Props
