// The flex layout pass: sizes and places every displayed element of a tree from its resolved
// style. Internal to the UI layer; the panel runs it.
//
// What it does: one flex container per element (direction, wrap, grow, shrink, basis, justify,
// align-items, align-self, align-content), margins, paddings and borders, fixed and percentage
// sizes with min and max limits (border-box sizing), absolutely positioned children placed by
// left/top/right/bottom inside their parent's padding box, and content sizes of text and pictures.
// What it leaves out: auto margins, gaps, `order`, baseline alignment and automatic minimum
// sizes (min-width: auto is 0, so items may shrink below their content).
#pragma once

#include <utility>
#include <vector>

#include "engine/ui/VisualElement.h"

namespace Engine::UI {

class FlexLayout {
public:
    // Lays out `element`'s children inside its border box of `width` x `height` (its own layout rect
    // is set by the caller). `pass` numbers the pass for the measurement caches. Elements whose
    // rect changed are appended to `changed` with their previous rect.
    static void Run(VisualElement& element, float width, float height, uint32_t pass,
                    std::vector<std::pair<VisualElement*, Rect>>& changed);

private:
    struct Context;
};

}  // namespace Engine::UI
