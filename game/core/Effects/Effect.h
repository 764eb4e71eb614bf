// One pooled sprite effect: steps its sheet's frames on its own copy of the material, then goes
// back to the pool.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace Effects {

class Effect : public Engine::Component {
public:
    static constexpr float FRAME_TIME = 0.03f;

    Engine::Ref<Engine::Renderer> Renderer;
    // The last frame index of the effect now running.
    int Frames = 0;

    // Frames 0..Frames, FRAME_TIME each, then the renderer goes off and the object back to the pool.
    void Run();

private:
    Engine::Routine Play();
};

}  // namespace Effects
