// Keeps its object a short way in front of the scene's camera (the first in the camera registry),
// turned to face it: for what must stay in view whatever stands between the camera and where the
// object belongs, such as a machine's check dial while the player works it.
#pragma once

#include "engine/core/Component.h"

namespace Props {

class HoldBeforeCamera : public Engine::Component {
public:
    // Metres ahead of the camera, and above its line of sight.
    float Distance = 1.6f;
    float Rise = 0.3f;

protected:
    void OnEnable() override { Place(); }
    // After the camera has moved for this frame.
    void LateUpdate() override { Place(); }

private:
    void Place();
};

}  // namespace Props
