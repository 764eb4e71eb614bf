// The scene-wide look: ambient light in three colours (sky, equator, ground), exponential
// squared fog and the sky material that cameras clearing to the sky draw.
//
// One set for the process; a scene sets what it needs when it is built. Cameras read it as they
// draw, so a value changed in a camera's pre-render callback applies to that camera only if the
// post-render callback puts it back.
#pragma once

#include <memory>

#include "engine/core/Color.h"

namespace Engine {

class Material;

class RenderSettings {
public:
    // Ambient light by surface direction: facing up gets the sky colour, sideways the equator
    // colour, down the ground colour, blended in between.
    static Color ambientSkyColor();
    static void SetAmbientSkyColor(Color color);
    static Color ambientEquatorColor();
    static void SetAmbientEquatorColor(Color color);
    static Color ambientGroundColor();
    static void SetAmbientGroundColor(Color color);
    // All three at once: flat ambient light.
    static void SetAmbientLight(Color color);

    // Fog: visibility exp(-(density * distance)^2), distance in metres; density 0 and above.
    static bool fog();
    static void SetFog(bool enabled);
    static float fogDensity();
    static void SetFogDensity(float density);
    static Color fogColor();
    static void SetFogColor(Color color);

    // A material of the "Sky" shader (or any: its shader decides); null for none.
    static std::shared_ptr<Material> skybox();
    static void SetSkybox(std::shared_ptr<Material> material);

    // Back to the defaults (tests, a fresh start).
    static void Reset();
};

}  // namespace Engine
