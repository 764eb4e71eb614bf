// GLSL of the built-in shaders, the sky and the 2D overlay, written once for GL ES 3.0 and
// desktop GL 3.3 (only the first lines differ). Internal to engine/render.
#pragma once

#include <string>

#include "engine/render/Shader.h"

namespace Engine::GLShaderSources {

// The first line(s) every shader starts with for the kind of context.
std::string Prelude(bool desktopGL);

// Vertex and fragment stages of a scene shader (mesh vertices in, lit or unlit colour out).
std::string SceneVertex();
std::string SceneFragment(Shader::Id id);

// The background gradient, drawn as one triangle covering the view.
std::string SkyVertex();
std::string SkyFragment();

// The 2D overlay: pixel positions, top-left origin.
std::string OverlayVertex();
std::string OverlayFragment();

}  // namespace Engine::GLShaderSources
