/*
 * Builds a row of cards inside an element, slides it to a chosen card, and plays a showcase that
 * shakes the level display and then the listed cards in turn. Cards are addressed by their
 * position in the row, which is the order Build received them in, so Scroll, CardAt and the
 * showcase all depend on Build having filled the row. No state is kept here; callers pass the
 * elements, geometry and class names.
 */
#include "game/screens/UIComponents/PassStrip.h"

#include <memory>
#include <sstream>
#include <utility>

#include "engine/ui/TextElement.h"

namespace UIComponents {

namespace {

// Splits on whitespace, so "card big" adds two classes and an empty string adds none.
void AddClasses(PassStrip::Element& element, const std::string& classes) {
    std::istringstream words(classes);
    for (std::string word; words >> word;) element.AddToClassList(word);
}

}  // namespace

void PassStrip::Build(Element& inner, const Engine::UI::PictureRef& background, std::span<const Card> cards,
                      const Classes& classes) {
    // Rebuilding replaces the old cards, so element pointers taken from CardAt before this should
    // not be used after it.
    inner.Clear();
    for (const Card& card : cards) {
        auto item = std::make_shared<Element>();
        AddClasses(*item, classes.card);
        if (background) item->style().backgroundImage = background;
        item->style().opacity = card.reached ? 1.0f : UNREACHED_OPACITY;
        auto icon = std::make_shared<Element>();
        AddClasses(*icon, classes.icon);
        if (card.icon) icon->style().backgroundImage = card.icon;
        // A card without text gets no label element at all; one with text carries it inside the
        // icon.
        if (!card.text.empty()) {
            auto label = std::make_shared<Engine::UI::Label>(card.text);
            AddClasses(*label, classes.label);
            icon->Add(label);
        }
        item->Add(icon);
        inner.Add(item);
    }
}

void PassStrip::Scroll(Element& inner, int index, const Geometry& geometry, const Classes& classes) {
    // A higher index moves the row left: origin 100 and step 50 put index 2 at left 0. The index
    // is not clamped, and one outside the row leaves no card focused.
    inner.style().left = geometry.origin - geometry.step * static_cast<float>(index);
    for (int i = 0; i < inner.childCount(); ++i) inner.ElementAt(i)->EnableInClassList(classes.focused, i == index);
}

PassStrip::Element* PassStrip::CardAt(Element& inner, int index) {
    return index >= 0 && index < inner.childCount() ? inner.ElementAt(index) : nullptr;
}

// The showcase is taken by value so that its callbacks and positions last across the waits; the
// screen is a reference and must outlive the routine.
Engine::Routine PassStrip::RunShowcase(UI::UIComponent& screen, Showcase showcase) {
    if (showcase.going) *showcase.going = true;
    co_await Engine::WaitForSeconds(SHOWCASE_PAUSE);
    if (Element* level = showcase.find(showcase.levelDisplay)) {
        // Shake works on what has been queued in ShakeElements, so the element is pushed first.
        // Waiting for the shake keeps the cards from starting early.
        screen.ShakeElements().push_back(level);
        Engine::Routine shake = screen.Shake();
        co_await shake;
    }
    co_await Engine::WaitForSeconds(SHOWCASE_PAUSE);
    for (int position : showcase.positions) {
        // The focus moves before the card is looked up, and the row is found anew each round
        // because time has passed since the last one. A position outside the row skips the shake
        // but still takes its pause.
        showcase.focus(position);
        Element* inner = showcase.find(showcase.inner);
        if (Element* card = inner ? CardAt(*inner, position) : nullptr) {
            screen.ShakeElements().push_back(card);
            Engine::Routine shake = screen.Shake();
            co_await shake;
        }
        co_await Engine::WaitForSeconds(SHOWCASE_LOOK);
    }
    if (showcase.going) *showcase.going = false;
}

}  // namespace UIComponents
