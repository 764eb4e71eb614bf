/*
 * Supplies the buttons and page entrances that ComicComponent calls for: Bind once per showing,
 * Enter after each page's panel is shown. Routines started in Enter last until the next turn at
 * most, because SetFrame stops them all first.
 */
#include "game/screens/UIComponents/IntroCinematicComponent.h"

#include "game/core/Core/EventEmitter.h"
#include "game/core/UI/UIController.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

IntroCinematicComponent::IntroCinematicComponent() : ComicComponent(PAGES, "IntroCinematic") {}

// No sound of their own: the 3D set plays the projector at every turn.
void IntroCinematicComponent::Bind() {
    // Pages 1 and 2 have no button here; their turns come from outside.
    for (const char* next : {"Frame0Next", "Frame3Next", "Frame4WhyFlower"}) OnClick(next, [] { Turn(); });
    OnClick("Frame4Go", [] {
        // Loading is rendered before Prologue is raised; with no UIController the state change
        // still goes out.
        if (UI::UIController* screens = UI::UIController::Current()) screens->Render(Types::UIName::Loading);
        Core::EventEmitter::EmitStateChange(Types::State::Prologue);
    });
}

void IntroCinematicComponent::Enter(int page) {
    switch (page) {
        case 0:
            RemoveFromNextFrame("Frame0DialogBox");
            break;
        case 1:
            if (Element* back = ScreenElements::Find(*this, "CloudsBack")) {
                // Written as inline styles, so showing page 1 again sets the same offsets rather
                // than adding to them.
                back->style().translate = Engine::UI::LengthPair{CLOUDS_BACK_X, 0};
            }
            if (Element* front = ScreenElements::Find(*this, "CloudsFront")) {
                front->style().translate = Engine::UI::LengthPair{CLOUDS_FRONT_X, CLOUDS_FRONT_Y};
            }
            break;
        case 2:
            StartRoutine(Shiver());
            break;
        case 3:
            RemoveFromNextFrame("Frame3DialogBox");
            break;
        case 4:
            EnterFromLook("appear_rotate");
            break;
        default:
            break;
    }
}

}  // namespace UIComponents
