/*
 * Takes the player from a running sign-in to a choice of name, driven by bus messages: once shown
 * it subscribes and wires its buttons, and from then on each AuthState that arrives makes
 * HandleStatus swap the panels. The name is held in GameState::ScoreboardName, not here, so the
 * labels are rewritten from it. Ok and Cancel end the screen by requesting the next state.
 */
#include "game/screens/UIComponents/ScoreboardAuthComponent.h"

#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/online/External/RandomNameController.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using ScreenElements::Find;
using Types::AuthState;

ScoreboardAuthComponent::ScoreboardAuthComponent() {
    // The handler is named once here; Subscribe in OnShow and Unsubscribe in OnHide decide when it
    // hears the bus.
    _bus.Follow(this, Core::EventEmitter::OnAuthStateChange, &ScoreboardAuthComponent::HandleStatus);
    SetAfterEnable([this] { OnShow(); });
    SetBeforeDisable([this] { OnHide(); });
}

void ScoreboardAuthComponent::OnShow() {
    if (!Root()) return;
    // No panel is set here: the sign-in raises Loading right after it asked for this screen.
    _bus.Subscribe();
    ScreenElements::OnClick(*this, "Cancel", [] {
        // HasSubmit is set before Stats is requested, because StatsComponent::IsScoreInTop reads
        // it and then no longer offers the upload.
        if (Core::GameState* game = Core::GameState::Current()) game->HasSubmit = true;
        Core::EventEmitter::EmitStateChange(Types::State::Stats);
    });
    ScreenElements::OnClick(*this, "Ok", [] {
        Core::IAnalytics::Current().LogEvent("score_submit");
        Core::EventEmitter::EmitStateChange(Types::State::ScoreboardSubmit);
    });
    ScreenElements::OnClick(*this, "TryName", [this] {
        // The label is rewritten from GameState after the draw; with no RandomNameController it
        // repeats the stored name.
        if (External::RandomNameController* names = External::RandomNameController::Current()) names->Generate();
        RenderRandomName();
    });
}

void ScoreboardAuthComponent::OnHide() { _bus.Unsubscribe(); }

void ScoreboardAuthComponent::HandleStatus(AuthState state) {
    if (!Root()) return;
    Toggle(Find(*this, "Loading"), state == AuthState::Loading);
    Toggle(Find(*this, "AuthSuccess"), state == AuthState::Success);
    Toggle(Find(*this, "AuthFail"), state == AuthState::Failed);
    VisibilityToggle(Find(*this, "Buttons"), state != AuthState::Loading);
    const Core::GameState* game = Core::GameState::Current();
    const std::string name = game ? game->ScoreboardName : std::string();
    if (state == AuthState::Success) ScreenElements::SetText(*this, "Name", name);
    if (state == AuthState::Failed) ScreenElements::SetText(*this, "RandomName", name);
}

void ScoreboardAuthComponent::RenderRandomName() {
    const Core::GameState* game = Core::GameState::Current();
    ScreenElements::SetText(*this, "RandomName", game ? game->ScoreboardName : std::string());
}

}  // namespace UIComponents
