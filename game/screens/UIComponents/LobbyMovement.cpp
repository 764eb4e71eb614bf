/*
 * Drives the movement controls of a lobby screen it does not own: presses become bus events or a
 * change of pace in the game state, and bus events come back as changes to the screen's elements.
 * The owner calls Subscribe and Bind at each showing and Unsubscribe at hiding. Both routines, the
 * water poll and the dash flash, run on the screen, so they end when the screen stops its
 * routines.
 */
#include "game/screens/UIComponents/LobbyMovement.h"

#include "engine/core/GameObject.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/screens/UIComponents/MovementButtons.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Core::EventEmitter;
using ScreenElements::Find;

namespace {

Core::GameState* Game() { return Core::GameState::Current(); }

}  // namespace

LobbyMovement::LobbyMovement(UI::UIComponent& screen, const Engine::UI::PictureRef& run,
                             const Engine::UI::PictureRef& walk)
    : _screen(screen), _run(run), _walk(walk), _joysticks(screen) {
    _bus.Follow(this, EventEmitter::OnReach, &LobbyMovement::HandleReach);
    _bus.Follow(this, EventEmitter::OnDashEffect, &LobbyMovement::HandleDashEffect);
}

void LobbyMovement::Subscribe() {
    _joysticks.Subscribe();
    _bus.Subscribe();
}

void LobbyMovement::Unsubscribe() {
    _joysticks.Unsubscribe();
    _bus.Unsubscribe();
}

void LobbyMovement::Bind() {
    MovementButtons::OnPress(_screen, "Run", [this] { ToggleRun(); });
    SetRunPicture();
    const Core::GameState* game = Game();
    // Without a game state the Run button shows, while Fly below stays hidden.
    UI::UIComponent::Toggle(Find(_screen, "Run"), !game || MovementButtons::HasRunButton(game->Character));
    ScreenElements::OnClick(_screen, "Interact", [] { EventEmitter::EmitInteract(); });
    MovementButtons::OnPress(_screen, "Fly", [] { EventEmitter::EmitJump(); });
    UI::UIComponent::Toggle(Find(_screen, "Fly"), game && game->Character == Types::CharacterName::Pigi);
}

// The pace is the lobby's own: nothing is saved and nothing else is told.
void LobbyMovement::ToggleRun() {
    Core::GameState* game = Game();
    if (!game) return;
    game->IsRunning = !game->IsRunning;
    SetRunPicture();
}

void LobbyMovement::SetRunPicture() {
    UI::UIComponent::Element* run = Find(_screen, "Run");
    const Core::GameState* game = Game();
    // The condition groups as (game && game->IsRunning), so a missing game state gives the run
    // picture, as walking does.
    if (run) run->style().backgroundImage = game && game->IsRunning ? _walk : _run;
}

void LobbyMovement::HandleReach(bool reach) { UI::UIComponent::Toggle(Find(_screen, "Interact"), reach); }

void LobbyMovement::HandleDashEffect(int id) {
    Engine::GameObject* controlled = Registries::ControlledCharacterRegistry::First();
    // OnDashEffect carries an instance id, and other characters may dash too; only the id of the
    // first controlled character flashes the screen.
    if (controlled && controlled->GetInstanceID() == id) {
        _screen.StartRoutine(MovementButtons::Flash(_screen, "DashEffect", FLASH_TIME));
    }
}

Engine::Routine LobbyMovement::HandleWater() {
    for (;;) {
        // Tested before the first wait, so the mark is right as soon as the screen shows. With no
        // game state it keeps its last display and the poll goes on.
        if (const Core::GameState* game = Game()) UI::UIComponent::Toggle(Find(_screen, "Water"), game->PlayerInWater);
        co_await Engine::WaitForSeconds(LONG_TICK);
    }
}

}  // namespace UIComponents
