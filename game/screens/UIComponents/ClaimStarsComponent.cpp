/*
 * Pays out the stars of a finished daily task, either as they are or doubled for coins. OnShow
 * takes a snapshot of the task and of whether it is completed; the labels and both payments use
 * that snapshot, so the sum paid is the sum shown. Claim and ClaimDoubled go through MayClaim
 * first and then Pay, which marks the task as completed in GameState, adds the stars and returns
 * to the lobby after a delay.
 */
#include "game/screens/UIComponents/ClaimStarsComponent.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/progression/Daily/DailyTaskController.h"
#include "game/progression/Daily/DailyTaskRenderer.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Core::EventEmitter;
using Daily::DailyTaskController;
using Daily::DailyTaskRenderer;
using ScreenElements::Balance;

namespace {

void BackToLobby() { EventEmitter::EmitStateChange(Types::State::LobbyInit); }

}  // namespace

ClaimStarsComponent::ClaimStarsComponent() {
    SetAfterEnable([this] { OnShow(); });
}

void ClaimStarsComponent::OnShow() {
    // Without a controller these defaults stay: the task counts as not completed, so either claim
    // pays nothing and goes back to the lobby.
    _task = {};
    _completed = false;
    if (DailyTaskController* controller = DailyTaskController::Current()) {
        _task = controller->GetTask(DailyTaskController::OFFSET);
        _completed = DailyTaskController::IsCurrentTaskCompleted(_task);
    }
    ScreenElements::OnClick(*this, "ClaimButton", [this] { Claim(); });
    ScreenElements::OnClick(*this, "ClaimCoinsButton", [this] { ClaimDoubled(); });
    ScreenElements::OnClick(*this, "PlusButton", [] { EventEmitter::EmitStateChange(Types::State::Store); });
    // For a task of 5 stars the labels read "Get 5" and "Get 10", the sums that Claim and
    // ClaimDoubled hand to Pay.
    ScreenElements::SetText(*this, "ClaimLabel", Engine::Format("Get {0}", _task.Stars));
    ScreenElements::SetText(*this, "ClaimCoinsLabel", Engine::Format("Get {0}", 2 * _task.Stars));
    ScreenElements::ShowBalance(*this, Balance::Coins);
    ScreenElements::ShowBalance(*this, Balance::Stars);
    ShowTask();
}

void ClaimStarsComponent::ShowTask() {
    ScreenElements::SetText(*this, "Task", DailyTaskRenderer::RenderTaskString(_task));
    ScreenElements::SetText(*this, "TaskCounter", DailyTaskRenderer::RenderTaskCounter(_task));
    const DailyTaskRenderer* renderer = DailyTaskRenderer::Current();
    if (Element* icon = ScreenElements::Find(*this, "TaskIcon"); icon && renderer) {
        icon->style().backgroundImage = renderer->RenderTaskIcon(_task);
    }
}

// More than a test: a refusal also leaves for the lobby, so callers simply return. _completed
// dates from the showing, but GameState's flag is read at the press; Pay sets it, so a second
// press during the leave delay is refused.
bool ClaimStarsComponent::MayClaim() {
    const Core::GameState* game = Core::GameState::Current();
    if (_completed && game && !game->IsDailyTaskCompleted()) return true;
    BackToLobby();
    return false;
}

void ClaimStarsComponent::Claim() {
    if (!MayClaim()) return;
    Pay(_task.Stars, "claim_stars");
}

void ClaimStarsComponent::ClaimDoubled() {
    if (!MayClaim()) return;
    // MayClaim returned true, so a GameState exists.
    Core::GameState& game = *Core::GameState::Current();
    // The coins are taken before Pay marks the task: on a shortfall it stays unclaimed and the
    // plain claim remains open.
    if (!game.SpendCoins(DOUBLE_PRICE)) {
        ScreenElements::Shake(*this, "Coins");
        return;
    }
    Pay(2 * _task.Stars, "claim_stars_coins");
    ScreenElements::ShowBalance(*this, Balance::Coins);
}

void ClaimStarsComponent::Pay(int stars, const char* event) {
    Core::GameState& game = *Core::GameState::Current();
    game.SetIsDailyTaskCompleted(true);
    game.SetStars(game.Stars() + stars);
    Core::IAnalytics::Current().LogEvent(event);
    ScreenElements::ShowBalance(*this, Balance::Stars);
    StartRoutine(Common::Coroutines::WithDelay(
        [] {
            // The lobby's character, where one stands; the claim between scenes has none to show it on.
            if (Engine::GameObject* character = Registries::ControlledCharacterRegistry::First()) {
                EventEmitter::EmitStarEffect(character->transform().position());
            }
            BackToLobby();
        },
        LEAVE_DELAY));
}

}  // namespace UIComponents
