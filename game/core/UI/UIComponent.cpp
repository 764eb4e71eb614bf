/*
 * Runs a screen's showing from enable to disable. Enabling hooks up click tracing, lets the screen
 * fill its tree through the after-enable action, then searches that tree for style classes and
 * starts a routine for each animation. Disabling runs the before-disable action and resets what
 * belonged to the tree. The static element helpers ignore a null element, so callers can pass a
 * failed lookup straight in.
 */
#include "game/core/UI/UIComponent.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/EnumNames.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/Events.h"
#include "engine/ui/TextElement.h"
#include "game/core/Common/Coroutines.h"

namespace UI {

using Engine::UI::Display;
using Engine::UI::Visibility;

UIComponent::Element* UIComponent::Root() { return document ? document->rootVisualElement() : nullptr; }

void UIComponent::Show(Element* e) {
    if (e) e->style().display = Display::Flex;
}
void UIComponent::Hide(Element* e) {
    if (e) e->style().display = Display::None;
}
void UIComponent::Toggle(Element* e, bool shouldShow) { shouldShow ? Show(e) : Hide(e); }
void UIComponent::ToggleClass(Element* e, std::string_view className, bool condition) {
    if (e) e->EnableInClassList(className, condition);
}
// Unlike Hide, which takes the element out of the layout, hidden visibility keeps its space, so
// its neighbours don't move.
void UIComponent::VisibilityShow(Element* e) {
    if (e) e->style().visibility = Visibility::Visible;
}
void UIComponent::VisibilityHide(Element* e) {
    if (e) e->style().visibility = Visibility::Hidden;
}
void UIComponent::VisibilityToggle(Element* e, bool shouldShow) { shouldShow ? VisibilityShow(e) : VisibilityHide(e); }
void UIComponent::Remove(Element* e) {
    if (e) e->RemoveFromHierarchy();
}

void UIComponent::Awake() {
    if (!document) document = GetComponent<Engine::UI::UIDocument>();
}

// An empty second class means no second condition. With no tree the result is empty, so callers
// need no null check of their own.
std::vector<UIComponent::Element*> UIComponent::FindWithClasses(std::string_view first, std::string_view second) {
    std::vector<Element*> found;
    Element* root = Root();
    if (!root) return found;
    for (Element* e : root->Query({}, first)) {
        if (second.empty() || e->ClassListContains(second)) found.push_back(e);
    }
    return found;
}

void UIComponent::OnEnable() {
    // Clicks are traced with the screen's name, so automation driving a real window sees them land.
    if (Element* root = Root()) {
        // Each showing has a fresh tree, so registering here every time doesn't stack callbacks up
        // on one root.
        root->RegisterCallback<Engine::UI::ClickEvent>([this](Engine::UI::ClickEvent& click) {
            if (!Engine::Trace::Enabled("screen") || !click.target()) return;
            Engine::Trace::Emit("screen", "click",
                                {Engine::Field("screen", std::string(Engine::ToString(UIName))),
                                 Engine::Field("element", click.target()->name())});
        });
    }
    // Must come before the class searches below: elements, classes and count targets that the
    // screen sets in this action are then picked up by the animations.
    if (_afterEnable) _afterEnable();
    for (std::string_view appear : {"appear_rotate", "appear_rotate_left"}) {
        StartRoutine(RemoveFromAfterFrame(FindWithClasses(appear, "from")));
    }
    if (!FindWithClasses("rotate").empty()) StartRotate();
    // Started without checking for elements, because it searches again on every tick and so picks
    // up a "shiver" class added later in the showing.
    StartRoutine(Shiver());
    StartRoutine(RemoveFromAfterFrame(FindWithClasses("appear_fall", "from")));
    if (!FindWithClasses("seconds_animate").empty()) StartRoutine(CountUp("seconds_animate", true));
    if (!FindWithClasses("number_animate").empty()) StartRoutine(CountUp("number_animate", false));
}

void UIComponent::OnDisable() {
    // Runs first, while the shake list is still filled and the tree still exists.
    if (_beforeDisable) _beforeDisable();
    // The tree is dropped with this showing; elements kept for a shake would dangle.
    _shakeElements.clear();
    // The rocking routine ends with the showing, so the flag has to drop too, or StartRotate would
    // return early next time and nothing would rock.
    _rotating = false;
}

void UIComponent::StartRotate() {
    if (_rotating) return;
    _rotating = true;
    StartRoutine(Rotate());
}

// Waiting for the end of the frame lets the elements be displayed once in their "from" style;
// removing the class then gives the change to their normal style something to start from.
Engine::Routine UIComponent::RemoveFromAfterFrame(std::vector<Element*> elements) {
    co_await Engine::EndOfFrame{};
    // The routine dies with the showing, so the elements are those of this tree.
    for (Element* e : elements) e->RemoveFromClassList("from");
}

// Flips between 5 and -5 every 0.2 seconds: even steps give 5, odd ones -5. The elements are
// collected once, so one given the "rotate" class later in the showing stays still.
Engine::Routine UIComponent::Rotate() {
    std::vector<Element*> elements = FindWithClasses("rotate");
    for (int step = 0;; ++step) {
        for (Element* e : elements) e->style().rotate = step % 2 == 0 ? 5.0f : -5.0f;
        co_await Engine::WaitForSeconds(0.2f);
    }
}

Engine::Routine UIComponent::Shiver() {
    for (;;) {
        for (Element* e : FindWithClasses("shiver")) {
            const float x = static_cast<float>(_random.Range(-5, 5));
            const float y = static_cast<float>(_random.Range(-5, 5));
            e->style().translate = Engine::UI::LengthPair{x, y};
        }
        co_await Engine::WaitForSeconds(0.2f);
    }
}

// Counts each label up from zero to the integer in its userData. The labels are collected at the
// start, but the target is read on every write, so changing userData midway redirects the count.
Engine::Routine UIComponent::CountUp(std::string_view className, bool asSeconds) {
    std::vector<Element*> labels = FindWithClasses(className);
    auto write = [labels, asSeconds](float t, bool exact) {
        for (Element* e : labels) {
            auto* label = dynamic_cast<Engine::UI::TextElement*>(e);
            // The pointer form of any_cast gives null for an empty or differently typed value
            // instead of throwing; the stored type must be exactly int32_t.
            const int32_t* target = std::any_cast<int32_t>(&e->userData);
            if (!label || !target) continue;  // no integer to count to: skipped
            // A target of 250 at t = 0.5 writes 125. The exact write skips the float, which can't
            // hold every integer above 16777216, so the final text is the true target.
            const int value =
                exact ? *target : static_cast<int>(static_cast<float>(*target) * std::clamp(t, 0.0f, 1.0f));
            label->SetText(asSeconds ? Engine::Format("{0:hh\\:mm\\:ss}", Engine::TimeSpan::FromSeconds(value))
                                     : std::to_string(value));
        }
    };
    // Built into a local first: GCC 12 can destroy argument temporaries of a co_await expression
    // twice.
    std::function<void(float)> step = [write](float t) { write(t, false); };
    std::function<void()> last = [write] { write(1.0f, true); };
    Engine::Routine timer = Common::Coroutines::TimerAction(std::move(step), 1.0f, 0.1f, std::move(last));
    co_await timer;
}

// Swings the listed elements right, left, right, left, right, 0.1 seconds each, by swapping two
// classes. Fill ShakeElements() before starting it; the cleanup after the loop strips all three
// classes, so the elements end as if never shaken.
Engine::Routine UIComponent::Shake() {
    for (Element* e : _shakeElements) e->AddToClassList("shake");
    for (int step = 0; step < 5; ++step) {
        const bool right = step % 2 == 0;
        for (Element* e : _shakeElements) {
            e->RemoveFromClassList(right ? "left" : "right");
            e->AddToClassList(right ? "right" : "left");
        }
        co_await Engine::WaitForSeconds(0.1f);
    }
    for (Element* e : _shakeElements) {
        e->RemoveFromClassList("shake");
        e->RemoveFromClassList("left");
        e->RemoveFromClassList("right");
    }
    _shakeElements.clear();
}

}  // namespace UI
