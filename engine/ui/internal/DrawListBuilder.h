// Turns a laid-out tree into the frame's draw list: remakes the meshes of elements that need it,
// then walks the tree in paint order applying transforms, opacity and overflow clipping.
// Internal to the UI layer; the panel runs it.
#pragma once

#include "engine/ui/VisualElement.h"

namespace Engine::UI {

class DrawListBuilder {
public:
    // `pixelScale`: screen pixels per panel unit. `repaintAll` remakes every mesh (the scale changed).
    static void Build(VisualElement& root, float pixelScale, bool repaintAll, DrawList& out);
    // Remakes one element's mesh (background, border, content, custom drawing) in its local space.
    static void Repaint(VisualElement& element, float pixelScale);

private:
    struct Walk;
};

}  // namespace Engine::UI
