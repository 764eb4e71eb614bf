// The cascade (matching rules, specificity, source order, inline style, inheritance) and the
// transitions that run when a resolved value changes. Internal to the UI layer; the panel calls it.
//
// Inherited properties pass on the parent's target value, not a value in mid-transition, so a
// parent's colour transition does not animate its children's text. An element that was not
// displayed (itself or an ancestor display none, or new in the panel) takes its new values at once,
// as a browser does, so "show, then drop the entrance class" animates from the entrance look.
#pragma once

#include <vector>

#include "engine/ui/VisualElement.h"

namespace Engine::UI {

struct VisualElement::Transition {
    PropertyId id;
    StyleValue from, to;
    float elapsed = 0, delay = 0, duration = 0;
    Easing easing;
};

struct VisualElement::AnimationState {
    ComputedStyle current;
    std::vector<Transition> running;
};

class StyleResolver {
public:
    // What a pass changed, as PropertyFlag bits (LAYOUT, REPAINT, TRANSFORM).
    struct Outcome {
        uint8_t flags = 0;
        std::vector<std::shared_ptr<VisualElement>> customResolved;  // elements to notify
        std::vector<VisualElement*> startedAnimating;
        std::vector<VisualElement*> stoppedAnimating;
    };

    // Resolves every element of `root`'s tree that is marked dirty (and what depends on it).
    static void Resolve(VisualElement& root, Outcome& outcome);
    // Moves `element`'s transitions on by `deltaSeconds`; returns the flags of the properties that
    // moved. The element's animation state is dropped when the last transition ends.
    static uint8_t Advance(VisualElement& element, float deltaSeconds);

    static bool Matches(const Selector& selector, const VisualElement& element);

private:
    struct Walker;
};

}  // namespace Engine::UI
