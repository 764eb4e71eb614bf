/*
 * Supplies the enter and exit actions for the menu, lobby, shop and settings states. Entering
 * renders a screen and, where the state has a scene behind it, shows the carousel or makes a scene
 * part, which an exit action later hides or destroys. LobbyInit and SettingsReset are only passed
 * through: they put up Loading, let AfterFrames run their steps, and request the following state
 * themselves.
 */
#include "game/screens/UIComponents/MenuStates.h"

#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/UI/UIController.h"

namespace UIComponents {

using Core::CoreReducer;
using Types::State;
using Types::UIName;

namespace {

// Precondition for the actions that use it: a GameState exists by the time they run.
Core::GameState& Game() { return *Core::GameState::Current(); }

// The actions belong to `reducer`, so the reference they hold lives as long as they do.
void Fill(CoreReducer& reducer) {
    CoreReducer* machine = &reducer;
    // Captured by copy in each action, because this local is gone once Fill returns while the
    // actions run much later.
    const auto showCarousel = [machine](bool shown) {
        machine->SetSceneObjectActive(MenuStates::CHARACTER_PICK_SCENE, shown);
    };

    reducer.OnEnter(State::Menu, [showCarousel] {
        // Set before the render, so a screen that reads the skin while being shown finds 0 and not
        // a choice left from the skins menu.
        Game().CurrentSkin = 0;
        CoreReducer::Render(UIName::Menu);
        showCarousel(true);
    });
    // Each carousel state hides it on exit and shows it on entry. Going from Menu to SkinsMenu
    // therefore needs the exit to run first; the other way round the carousel would end hidden.
    reducer.OnExit(State::Menu, [showCarousel] { showCarousel(false); });

    reducer.OnEnter(State::SkinsMenu, [showCarousel] {
        CoreReducer::Render(UIName::SkinsMenu);
        showCarousel(true);
    });
    reducer.OnExit(State::SkinsMenu, [showCarousel] { showCarousel(false); });

    reducer.OnEnter(State::CharacterUnlock, [showCarousel] {
        CoreReducer::Render(UIName::CharacterUnlock);
        showCarousel(true);
    });
    reducer.OnExit(State::CharacterUnlock, [showCarousel] { showCarousel(false); });

    reducer.OnEnter(State::CharacterIntroScene, [machine] {
        CoreReducer::Render(UIName::Loading);
        // Loading is already rendered when these steps begin, so it covers the making of the part;
        // the second step then clears it.
        machine->AfterFrames({[machine] { machine->MakePart(MenuStates::CHARACTER_INTRO, State::CharacterIntroScene); },
                              // No screen is shown while the introduction plays.
                              [] {
                                  if (UI::UIController* screens = UI::UIController::Current()) screens->Clear();
                              }});
    });
    reducer.OnExit(State::CharacterIntroScene, [machine] { machine->DestroyPart(MenuStates::CHARACTER_INTRO); });

    reducer.OnEnter(State::Wardrobe, [] { CoreReducer::Render(UIName::Wardrobe); });

    reducer.OnEnter(State::LobbyInit, [machine] {
        // Both resets come before the lobby part is made, so the part starts from the cleared run
        // state.
        Game().Reset();
        Game().ResetMp();
        CoreReducer::Render(UIName::Loading);
        // The part is made in the first step and Lobby is requested in the second, so the lobby
        // screen comes up over an existing scene. LobbyInit has no exit action because the part
        // must outlive it.
        machine->AfterFrames({[machine] { machine->MakePart(MenuStates::LOBBY, State::LobbyInit); },
                              [] { Core::EventEmitter::EmitStateChange(State::Lobby); }});
    });
    reducer.OnEnter(State::Lobby, [] { CoreReducer::Render(UIName::LobbyNew); });
    reducer.OnExit(State::Lobby, [machine] {
        // Taken on every way out of the lobby, whatever state follows.
        Game().PrevExp = Game().Exp();
        // Leaving for any state destroys the part, and among these actions only LobbyInit makes
        // it, so a return has to go through LobbyInit and not straight to Lobby.
        machine->DestroyPart(MenuStates::LOBBY);
    });

    reducer.OnEnter(State::VevezCupInfo, [] { CoreReducer::Render(UIName::VevezCup); });
    reducer.OnEnter(State::StarsClaim, [] { CoreReducer::Render(UIName::ClaimStars); });

    reducer.OnEnter(State::Store, [] {
        Core::IAnalytics::Current().LogEvent("store_enter");
        CoreReducer::Render(UIName::Store);
    });

    reducer.OnEnter(State::SettingsScene, [machine] {
        // Made before the render, so the scene is there when its screen is shown.
        machine->MakePart(MenuStates::SETTINGS_SCENE, State::SettingsScene);
        CoreReducer::Render(UIName::SettingsScene);
    });
    reducer.OnExit(State::SettingsScene, [machine] { machine->DestroyPart(MenuStates::SETTINGS_SCENE); });
    // Leaving for SettingsReset destroys the settings scene and makes it again a frame later,
    // under the changed graphics setting.
    reducer.OnEnter(State::SettingsReset, [machine] {
        CoreReducer::Render(UIName::Loading);
        machine->AfterFrames({[] { Core::EventEmitter::EmitStateChange(State::SettingsScene); }});
    });
    // Renders nothing and hands straight on to BattlepassInit.
    reducer.OnEnter(State::SettingsExit, [machine] { machine->SetNextState(State::BattlepassInit); });
}

}  // namespace

void MenuStates::Register() { CoreReducer::RegisterStates("menu", Fill); }

}  // namespace UIComponents
