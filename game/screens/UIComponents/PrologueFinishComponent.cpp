/*
 * Gives a four-page comic its own parts: the click handlers, the element each page brings in, and
 * the sound after showing.
 */
#include "game/screens/UIComponents/PrologueFinishComponent.h"

#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace UIComponents {

using Core::EventEmitter;

PrologueFinishComponent::PrologueFinishComponent() : ComicComponent(PAGES, "PrologueFinish") {}

void PrologueFinishComponent::Bind() {
    for (const char* next : {"Frame0Next", "Frame1Next"}) {
        OnClick(next, [] {
            Turn();
            EventEmitter::EmitSound(Types::SClip::SlideProjector);
        });
    }
    OnClick("Frame2Question", [] { Turn(); });
    OnClick("Frame3Next", [] {
        // The flag is set before the state change, so the menu already finds the prologue marked
        // as shown.
        if (Core::GameState* game = Core::GameState::Current()) game->SetIsPrologueShown(true);
        EventEmitter::EmitStateChange(Types::State::Menu);
        EventEmitter::EmitSound(Types::SClip::SlideProjector);
    });
}

// `page` indexes the four names directly, so it must lie in 0 to 3.
void PrologueFinishComponent::Enter(int page) {
    constexpr const char* ENTERING[PAGES] = {"Frame0DialogBox", "Badge", "Frame2Question", "Frame3DialogBox"};
    RemoveFromNextFrame(ENTERING[page]);
}

void PrologueFinishComponent::AfterShow() { EventEmitter::EmitSound(Types::SClip::SlideProjector); }

}  // namespace UIComponents
