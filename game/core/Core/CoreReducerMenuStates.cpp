// The state machine's actions for the screens between runs: loading, the menu with the character
// carousel, the lobby, the shop, the graphics setting, the battle pass, the rooms pass and the
// companion picker.
#include "game/core/Common/Jobs.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/UI/UIController.h"
#include "game/online/External/LogsController.h"
#include "game/online/External/ReviewController.h"
#include "game/progression/Battlepass/BattlepassController.h"

namespace Core {

using Types::State;
using Types::UIName;

namespace {

// Needs a live GameState: the pointer is dereferenced without a test, unlike UIController and
// LogsController below, whose absence is tolerated.
GameState& Game() { return *GameState::Current(); }

// Asks for the state over the bus, which lets the deferred steps below do it without capturing the
// reducer.
void Request(State state) { EventEmitter::EmitStateChange(state); }

// Picks the way out of BpNext and also decides which screen's exit brings PrevExp up to date.
bool DepartmentBUnlocked() { return Battlepass::BattlepassController::IsRoomUnlocked(Types::BpRoomName::DepartmentB); }

}  // namespace

// Only registers the actions; they run later, as states are entered and left. Heavy screens come
// in pairs: an Init state shows Loading, makes the part in a later step and then requests the real
// state, whose exit destroys the part. Entering the real state directly would show its screen
// without the part.
void CoreReducer::FillMenuStates() {
    OnEnter(State::Loading, [] { Render(UIName::Loading); });

    OnEnter(State::Menu, [this] {
        // SkinsMenu and CharacterUnlock leave CurrentSkin alone, so the choice lasts until the
        // menu is entered again.
        Game().CurrentSkin = 0;
        Render(UIName::Menu);
        SetCharacterPickSceneActive(true);
    });
    // The three carousel states each switch the scene on at entry and off at exit, so going from
    // one to another keeps it on only if the exit action runs before the next entry action.
    OnExit(State::Menu, [this] { SetCharacterPickSceneActive(false); });

    OnEnter(State::SkinsMenu, [this] {
        Render(UIName::SkinsMenu);
        SetCharacterPickSceneActive(true);
    });
    OnExit(State::SkinsMenu, [this] { SetCharacterPickSceneActive(false); });

    OnEnter(State::CharacterUnlock, [this] {
        Render(UIName::CharacterUnlock);
        SetCharacterPickSceneActive(true);
    });
    OnExit(State::CharacterUnlock, [this] { SetCharacterPickSceneActive(false); });

    OnEnter(State::CharacterIntroScene, [this] {
        Render(UIName::Loading);
        AfterFrames({[this] { MakePart(_characterIntro, CharacterIntroPrefab); },
                     // No screen is shown while the introduction plays.
                     [] {
                         if (UI::UIController* screens = UI::UIController::Current()) screens->Clear();
                     }});
    });
    OnExit(State::CharacterIntroScene, [this] { DestroyPart(_characterIntro); });

    OnEnter(State::Wardrobe, [] { Render(UIName::Wardrobe); });

    OnEnter(State::LobbyInit, [this] {
        // Cleared before the lobby is made, so nothing in it starts from the last run's values or
        // session.
        Game().Reset();
        Game().ResetMp();
        Render(UIName::Loading);
        AfterFrames({[this] { MakePart(_lobby, LobbyPrefab); }, [] { Request(State::Lobby); }});
    });
    OnEnter(State::Lobby, [] { Render(UIName::LobbyNew); });
    OnExit(State::Lobby, [this] {
        // Closes the gain: with PrevExp 100 and Exp 140, 40 is still open until here and 0
        // afterwards.
        Game().PrevExp = Game().Exp();
        DestroyPart(_lobby);
    });

    OnEnter(State::VevezCupInfo, [] { Render(UIName::VevezCup); });
    OnEnter(State::StarsClaim, [] { Render(UIName::ClaimStars); });

    OnEnter(State::Store, [] {
        if (auto* logs = External::LogsController::Current()) logs->LogEvent("store_enter");
        Render(UIName::Store);
    });

    OnEnter(State::SettingsScene, [this] {
        MakePart(_settingsScene, SettingsScenePrefab);
        Render(UIName::SettingsScene);
    });
    OnExit(State::SettingsScene, [this] { DestroyPart(_settingsScene); });
    // Leaving for SettingsReset destroys the settings scene and makes it again a frame later,
    // under the changed graphics setting.
    OnEnter(State::SettingsReset, [this] {
        Render(UIName::Loading);
        AfterFrames({[] { Request(State::SettingsScene); }});
    });
    OnEnter(State::SettingsExit, [this] { SetNextState(State::BattlepassInit); });

    OnEnter(State::BattlepassInit, [this] {
        Render(UIName::Loading);
        // MigrateExp has its own step before the request, so the pass screen is not rendered until
        // it has returned.
        AfterFrames({[this] { MakePart(_battlepassScene, BattlepassScenePrefab); },
                     [] { Battlepass::BattlepassController::MigrateExp(); },
                     [] { Request(State::Battlepass); }});
    });
    OnEnter(State::Battlepass, [this] {
        // The screen is queued ahead of the review request. The test is for exactly 3: each entry
        // at that level starts the routine, and a jump from 2 to 4 skips it.
        Common::Jobs::Add(this, [] { Render(UIName::Battlepass); });
        Common::Jobs::Add(this, [this] {
            if (Battlepass::BattlepassController::GetLevel() == 3) StartRoutine(External::ReviewController::RequestReview());
        });
    });
    OnExit(State::Battlepass, [this] {
        // While the rooms pass is locked the pass screen is the last to show the gain.
        if (!DepartmentBUnlocked()) Game().PrevExp = Game().Exp();
        DestroyPart(_battlepassScene);
    });

    // A junction with no screen of its own, so it moves straight on.
    OnEnter(State::BpNext, [this] { SetNextState(DepartmentBUnlocked() ? State::BpRoomsInit : State::BpSpInit); });

    OnEnter(State::BpRoomsInit, [this] {
        Render(UIName::Loading);
        AfterFrames({[this] { MakePart(_bpRoomsScene, BpRoomsScenePrefab); }, [] { Request(State::BpRooms); }});
    });
    OnEnter(State::BpRooms, [] { Render(UIName::BpRooms); });
    OnExit(State::BpRooms, [this] {
        DestroyPart(_bpRoomsScene);
        // With the rooms pass unlocked, leaving Battlepass kept PrevExp as it was so that this
        // screen could still show the gain; it is settled here instead.
        Game().PrevExp = Game().Exp();
    });

    OnEnter(State::RabubasInit, [this] {
        Render(UIName::Loading);
        Common::Jobs::Add(this, [this] { MakePart(_rabubuScene, RabubuScenePrefab); });
        Common::Jobs::Add(this, [] { Request(State::Rabubas); });
    });
    OnEnter(State::Rabubas, [] {
        // Set before the screen is rendered, so the picker opens at the first entry each time.
        Game().RabubaMenuIndex = 0;
        Render(UIName::Rabubas);
    });
    OnExit(State::Rabubas, [this] { DestroyPart(_rabubuScene); });
}

}  // namespace Core
