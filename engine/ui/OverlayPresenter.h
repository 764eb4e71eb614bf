// The bridge from UI draw lists to the renderer's 2D overlay: one overlay batch per draw batch,
// with the glyph atlas uploaded as an alpha texture and PNG pictures loaded on first use.
//
// The only part of the UI layer that calls the renderer, so everything else builds and runs in
// tests without one. The app installs it once at start-up and uninstalls it before the renderer
// goes away (which lets go of the textures it made).
#pragma once

namespace Engine::UI {

class OverlayPresenter {
public:
    static void Install();
    static void Uninstall();
};

}  // namespace Engine::UI
