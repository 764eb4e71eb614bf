// A camera whose picture has no fog: the scene's fog density is 0 while this camera draws and is
// put back right after, so every other camera keeps its fog.
#pragma once

#include "engine/core/Component.h"

namespace Vexlos {

class ScannerCamera : public Engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _preRender = 0;
    int _postRender = 0;
    float _originalFog = 0;
};

}  // namespace Vexlos
