// Places a flat canvas object so that a one-by-one unit canvas exactly fills a camera's view at
// the given distance. Done once per enabling; later camera moves are not followed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Engine {
class Camera;
}

namespace Common {

class CameraProjector : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> targetCamera;
    Engine::Ref<Engine::GameObject> canvas;
    float canvasDistance = 1.0f;

    // The canvas scale that fills a view of `fovDegrees` (vertical) and `aspect` at `distance`.
    static Engine::Vector3 FillScale(float fovDegrees, float aspect, float distance);

protected:
    void OnEnable() override;
};

}  // namespace Common
