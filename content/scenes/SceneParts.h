// Pieces the game's scenes share: the screen manager with one screen per UIName, the state
// machine, and the scene-part templates.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/StyleProperties.h"

namespace Engine {
class GameObject;
namespace UI {
class Panel;
}
}  // namespace Engine

namespace Core {
class CoreReducer;
}

namespace Content {

// What differs between the scenes' copies of the screens.
struct ScreenSettings {
    bool playersEnabled = false;  // the in-run display counts the players present (online)
    bool isMultiplayer = false;   // the online scene's copies: the vending screen offers no ad
};

// A "Screens" object holding the screen manager and the screens' audio listener and, under it, one
// screen object per UIName over a UI document with the screen's document: the screen's own
// component where it has one, else the screen base.
Engine::GameObject* BuildScreens(const ScreenSettings& settings = {});

// An "AdOverlay" object, inactive, with the house advert the desktop's ad service plays, drawn over
// every screen.
Engine::GameObject* BuildAdOverlay();

// A "Cards" object with the run-modifier cards' controller and the picture of each card.
Engine::GameObject* BuildCards();

// A panel that fits `reference` (portrait panel units) to whatever the window is, all of it in view.
std::shared_ptr<Engine::UI::Panel> FittedPanel(Engine::Vector2 reference);

// The picture at `relative` under the content folder; null, logged, when it does not load.
Engine::UI::PictureRef Picture(const std::string& relative);

// A "CoreReducer" object with the state machine; `manual` scenes request their own first state.
Core::CoreReducer* BuildStateMachine(bool manual);

// The stage of a scene that shows one of the main scene's screens as its state shows it: the UI
// element types, a GameState, a camera clearing to the end-of-ride night, the screens and a manual
// state machine, which the scene's own component then drives.
void BuildScreenStage();

// The templates of the scene parts that the state machine makes, and of the pooled effects.
void RegisterTemplates();

}  // namespace Content
