// What the saved graphics choice does to the drawing: "pretty" draws everything at the screen's
// resolution; "fast" draws the 3D views at half resolution each way, without projected shadows and
// without particle effects (the objects that exist only for the pretty look also remove
// themselves, PrettyGraphicsOnly). The component follows GameState::IsPrettyGraphics each frame
// before the frame is drawn, so a flip shows in the very next picture, and without a profile it
// keeps the pretty look. Destroyed, it gives the renderer back its defaults. Main thread only.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/render/Graphics.h"

namespace UIComponents {

class GraphicsSetting : public Engine::Component {
public:
    static constexpr float FAST_RENDER_SCALE = 0.5f;

    static Engine::GraphicsQuality QualityFor(bool pretty);
    // Sets the renderer's quality from the profile now.
    static void Apply();

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

}  // namespace UIComponents
