#include "game/screens/UIComponents/ComicComponent.h"

#include <utility>
#include <vector>

#include "game/core/Common/Coroutines.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Cinematics/StoryStates.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

ComicComponent::ComicComponent(int pages, std::string comic) : _pages(pages), _comic(std::move(comic)) {
    _bus.Follow(this, Core::EventEmitter::OnCinematicFrameChange, &ComicComponent::SetFrame);
    SetAfterEnable([this] {
        // Enabled with no tree (as the scene builds its screens) is not being shown.
        if (!Root()) return;
        _bus.Subscribe();
        Bind();
        SetFrame();
        AfterShow();
    });
    SetBeforeDisable([this] {
        _bus.Unsubscribe();
        StopAllRoutines();
    });
}

ComicComponent::~ComicComponent() { _bus.Unsubscribe(); }

void ComicComponent::SetFrame() {
    if (!Root()) return;
    const Core::GameState* game = Core::GameState::Current();
    const int page = game ? game->CinematicFrame : 0;
    // The entrance of the page before, and the base's own animations, end here.
    StopAllRoutines();
    for (int i = 0; i < _pages; ++i) Toggle(ScreenElements::Find(*this, "Frame" + std::to_string(i)), i == page);
    if (page >= 0 && page < _pages) Enter(page);
    Cinematics::StoryStates::TracePage(_comic, page);
}

void ComicComponent::EnterFromLook(std::string_view className) {
    Element* root = Root();
    if (!root) return;
    std::vector<Element*> entering = root->Query({}, className);
    // The base took the look off every such element at the showing, on pages not shown yet too.
    for (Element* e : entering) e->AddToClassList("from");
    StartRoutine(Common::Coroutines::AfterFrame([this, className = std::string(className)] {
        if (Element* now = Root()) {
            for (Element* e : now->Query({}, className)) e->RemoveFromClassList("from");
        }
    }));
}

void ComicComponent::RemoveFromNextFrame(std::string_view name) {
    const std::string element(name);
    StartRoutine(Common::Coroutines::AfterFrame([this, element] {
        if (Element* e = ScreenElements::Find(*this, element)) e->RemoveFromClassList("from");
    }));
}

void ComicComponent::OnClick(std::string_view name, std::function<void()> action) {
    ScreenElements::OnClick(*this, name, std::move(action));
}

void ComicComponent::Turn() {
    if (Core::GameState* game = Core::GameState::Current()) game->CinematicFrame += 1;
    Core::EventEmitter::EmitCinematicFrameChange();
}

}  // namespace UIComponents
