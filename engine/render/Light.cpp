/*
 * Keeps RenderRegistry<Light> in step with which lights are enabled; allLights reads that
 * registry, and destruction removes the light too.
 */
#include "engine/render/Light.h"

#include "engine/render/internal/RenderRegistry.h"

namespace Engine {

Light::~Light() { RenderRegistry<Light>::Remove(this); }
void Light::OnEnable() { RenderRegistry<Light>::Add(this); }
void Light::OnDisable() { RenderRegistry<Light>::Remove(this); }
const std::vector<Light*>& Light::allLights() { return RenderRegistry<Light>::Items(); }

}  // namespace Engine
