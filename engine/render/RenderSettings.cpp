/*
 * Holds the scene's ambient colours, fog and sky material in one process-wide struct that the
 * static getters and setters share. Getters return copies, so a change goes through a setter and
 * is seen by the next read. Nothing here locks.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"

namespace Engine {
namespace {

struct Settings {
    Color ambientSky{0.54f, 0.58f, 0.66f, 1};
    Color ambientEquator{0.44f, 0.46f, 0.48f, 1};
    Color ambientGround{0.20f, 0.19f, 0.18f, 1};
    bool fog = true;
    // With fog on by default, zero density is what keeps a new scene clear: exp(0) is 1, full
    // visibility at any distance.
    float fogDensity = 0;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    std::shared_ptr<Material> skybox;
};

// Built on the first call, so it is ready even for a caller that runs during static
// initialisation.
Settings& S() {
    static Settings settings;
    return settings;
}

}  // namespace

Color RenderSettings::ambientSkyColor() { return S().ambientSky; }
void RenderSettings::SetAmbientSkyColor(Color color) { S().ambientSky = color; }
Color RenderSettings::ambientEquatorColor() { return S().ambientEquator; }
void RenderSettings::SetAmbientEquatorColor(Color color) { S().ambientEquator = color; }
Color RenderSettings::ambientGroundColor() { return S().ambientGround; }
void RenderSettings::SetAmbientGroundColor(Color color) { S().ambientGround = color; }
void RenderSettings::SetAmbientLight(Color color) { S().ambientSky = S().ambientEquator = S().ambientGround = color; }

bool RenderSettings::fog() { return S().fog; }
void RenderSettings::SetFog(bool enabled) { S().fog = enabled; }
float RenderSettings::fogDensity() { return S().fogDensity; }
void RenderSettings::SetFogDensity(float density) {
    // Infinity and NaN become 0, as do negatives: -0.5 gives 0, 0.02 stays.
    S().fogDensity = std::isfinite(density) ? std::max(0.0f, density) : 0.0f;
}
Color RenderSettings::fogColor() { return S().fogColor; }
void RenderSettings::SetFogColor(Color color) { S().fogColor = color; }

std::shared_ptr<Material> RenderSettings::skybox() { return S().skybox; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) { S().skybox = std::move(material); }

// Also lets go of the sky material, since the default one is null.
void RenderSettings::Reset() { S() = Settings{}; }

}  // namespace Engine
