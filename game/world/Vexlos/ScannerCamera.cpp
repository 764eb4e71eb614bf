/*
 * Removes fog from this camera's picture alone by setting the global density to 0 before it
 * renders and putting it back afterwards.
 */
#include "game/world/Vexlos/ScannerCamera.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

namespace Vexlos {

void ScannerCamera::OnEnable() {
    auto* camera = GetComponent<Engine::Camera>();
    if (!camera) {
        Engine::Log::Error("ScannerCamera on '" + name() + "': no Camera on its object; put it beside one");
        return;
    }
    _preRender = camera->AddPreRender([this] {
        // Read anew at each render, so a density changed between renders is the one restored.
        _originalFog = Engine::RenderSettings::fogDensity();
        Engine::RenderSettings::SetFogDensity(0);
    });
    _postRender = camera->AddPostRender([this] { Engine::RenderSettings::SetFogDensity(_originalFog); });
}

void ScannerCamera::OnDisable() {
    auto* camera = GetComponent<Engine::Camera>();
    if (!camera) return;
    // The callbacks capture this, so they are taken off the camera by their stored handles when
    // the component is disabled.
    camera->RemoveRenderCallback(_preRender);
    camera->RemoveRenderCallback(_postRender);
}

}  // namespace Vexlos
