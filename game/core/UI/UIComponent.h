// Base of every screen: its show and hide actions, the element helpers screens use, and the
// animations a screen's document switches on with style classes ("from" with the appear classes,
// "rotate", "shiver", "seconds_animate", "number_animate", and the shake).
//
// A screen object carries its UIComponent before its UIDocument, so the show action runs on the
// fresh tree and the hide action runs before the tree is dropped.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/ui/UIDocument.h"
#include "engine/ui/VisualElement.h"
#include "game/core/Common/TimerBehaviour.h"
#include "game/core/Types/UIName.h"
#include "game/core/UI/UIContext.h"

namespace UI {

class UIComponent : public Common::TimerBehaviour {
public:
    using Element = Engine::UI::VisualElement;

    Types::UIName UIName = Types::UIName::Loading;
    Engine::Ref<Engine::UI::UIDocument> document;
    UIContext Context;

    // The document's tree of this showing (null while hidden).
    Element* Root();

    static void Show(Element* element);
    static void Hide(Element* element);
    static void Toggle(Element* element, bool shouldShow);
    static void ToggleClass(Element* element, std::string_view className, bool condition);
    static void VisibilityShow(Element* element);
    static void VisibilityHide(Element* element);
    static void VisibilityToggle(Element* element, bool shouldShow);
    static void Remove(Element* element);

    // Elements for the next Shake; the shake empties the list when it ends.
    std::vector<Element*>& ShakeElements() { return _shakeElements; }
    Engine::Routine Shake();

protected:
    void SetAfterEnable(std::function<void()> action) { _afterEnable = std::move(action); }
    void SetBeforeDisable(std::function<void()> action) { _beforeDisable = std::move(action); }
    // Starts the rocking of the "rotate" elements, once per showing: a screen that starts it
    // itself is not rocked twice when the base starts its animations.
    void StartRotate();
    // The jiggle of the "shiver" elements, which the base starts at each showing.
    Engine::Routine Shiver();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Element*> FindWithClasses(std::string_view first, std::string_view second = {});
    Engine::Routine RemoveFromAfterFrame(std::vector<Element*> elements);
    Engine::Routine Rotate();
    Engine::Routine CountUp(std::string_view className, bool asSeconds);

    std::function<void()> _afterEnable;
    std::function<void()> _beforeDisable;
    std::vector<Element*> _shakeElements;
    Engine::Random _random;
    bool _rotating = false;
};

}  // namespace UI
