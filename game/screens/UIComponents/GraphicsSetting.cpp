/*
 * Derives the wanted quality from the profile on enable and at each LateUpdate, and writes it to
 * the renderer only when the two differ.
 */
#include "game/screens/UIComponents/GraphicsSetting.h"

#include "game/core/Core/GameState.h"

namespace UIComponents {

Engine::GraphicsQuality GraphicsSetting::QualityFor(bool pretty) {
    if (pretty) return {};
    return {.renderScale = FAST_RENDER_SCALE, .projectors = false, .particles = false};
}

void GraphicsSetting::Apply() {
    const Core::GameState* game = Core::GameState::Current();
    const Engine::GraphicsQuality wanted = QualityFor(!game || game->IsPrettyGraphics());
    if (!(Engine::Graphics::quality() == wanted)) Engine::Graphics::SetQuality(wanted);
}

void GraphicsSetting::OnEnable() { Apply(); }

void GraphicsSetting::LateUpdate() { Apply(); }

// The quality belongs to the renderer, not to this component, and would otherwise outlast it.
void GraphicsSetting::OnDestroy() { Engine::Graphics::SetQuality({}); }

}  // namespace UIComponents
