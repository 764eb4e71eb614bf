// A pass strip: a row of reward cards inside a container ("inner") whose left offset scrolls it
// so that the focused card stands at a fixed place, with the showcase that walks it after a
// level-up. The battle pass, the rooms pass and the companion picker each feed it their own
// rows; it knows nothing of what a card stands for.
//
// Cards are built in code: an element of class `card` (background the given picture), inside it
// an icon of class `icon` and inside that a label of classes `label` with the card's text (none
// for a card without text); a
// card not reached yet is at half opacity; the focused one carries `focused`. Main thread only.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/StyleProperties.h"
#include "game/core/UI/UIComponent.h"

namespace UIComponents {

// One card of a strip.
struct PassCard {
    std::string text;
    Engine::UI::PictureRef icon;
    bool reached = true;
};
// The style classes of the pieces (the label's may hold several, blank-separated).
struct PassClasses {
    std::string card = "bpItem";
    std::string icon = "bpIcon";
    std::string label = "bpLabel textStyled";
    std::string focused = "focused";
};
// Where the focused card's left edge stands and the width of one card with its margins, in
// panel pixels: the offset of `inner` is origin - step x index.
struct PassGeometry {
    float origin = 288;
    float step = 144;
};

class PassStrip {
public:
    using Element = UI::UIComponent::Element;

    using Card = PassCard;
    using Classes = PassClasses;
    using Geometry = PassGeometry;

    static constexpr float UNREACHED_OPACITY = 0.5f;

    // Empties `inner` and builds one card per entry, in order.
    static void Build(Element& inner, const Engine::UI::PictureRef& background, std::span<const Card> cards,
                      const Classes& classes = {});
    // Scrolls `inner` to `index` and moves the focus to the card there (none focused for an index
    // outside the cards).
    static void Scroll(Element& inner, int index, const Geometry& geometry = {}, const Classes& classes = {});
    // The card at `index`, or null.
    static Element* CardAt(Element& inner, int index);

    // The showcase after a level-up, on `screen`'s shake: a short pause, one shake of
    // `levelDisplay` (when there is one), a pause, then for each position: `focus(position)`, a
    // shake of the card at that position under `inner`, and a second's look. `going` is true from
    // the first step to the end. The elements are looked up by `find` at each use, so a position
    // whose card is gone is passed over.
    struct Showcase {
        std::function<Element*(std::string_view)> find;
        std::string levelDisplay;
        std::string inner;
        std::vector<int> positions;
        std::function<void(int)> focus;
        bool* going = nullptr;
    };
    static constexpr float SHOWCASE_PAUSE = 0.2f;
    static constexpr float SHOWCASE_LOOK = 1.0f;
    static Engine::Routine RunShowcase(UI::UIComponent& screen, Showcase showcase);
};

}  // namespace UIComponents
