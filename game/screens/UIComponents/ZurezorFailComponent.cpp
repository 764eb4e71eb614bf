/*
 * Offers the ways on after a fall. Restart and Respawn both put the ball back and then return to
 * ZurezorChallenge; they differ in whether the stage is reset and whether a coin is taken.
 */
#include "game/screens/UIComponents/ZurezorFailComponent.h"

#include <string>

#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/screens/UIComponents/ScreenElements.h"
#include "game/screens/UIComponents/ZurezorChallengeComponent.h"

namespace UIComponents {

using Core::EventEmitter;
using Types::State;

ZurezorFailComponent::ZurezorFailComponent() {
    SetAfterEnable([this] { OnShow(); });
}

void ZurezorFailComponent::OnShow() {
    ScreenElements::OnClick(*this, "Restart", [this] { Restart(); });
    ScreenElements::OnClick(*this, "Respawn", [this] { Respawn(); });
    ScreenElements::OnClick(*this, "Plus", [] { EventEmitter::EmitStateChange(State::Store); });
    ScreenElements::SetText(*this, "Score", ZurezorChallengeComponent::ScoreText());
    if (const Core::GameState* game = Core::GameState::Current()) {
        // Filled in on every showing, so coins gained in the store are counted on return.
        ScreenElements::SetText(*this, "CoinsCount", std::to_string(game->Coins()));
    }
}

void ZurezorFailComponent::Restart() {
    // The stage goes back before the respawn is raised, because it decides which checkpoint the
    // ball returns to. The count of falls is not touched here.
    if (Core::GameState* game = Core::GameState::Current()) game->ZurezorLevelStage = Types::ZurezorLevelStage::Stage1;
    EventEmitter::EmitBallRespawn();
    EventEmitter::EmitStateChange(State::ZurezorChallenge);
}

void ZurezorFailComponent::Respawn() {
    Core::GameState* game = Core::GameState::Current();
    // Without a GameState no coin can be taken, so nothing is respawned, whereas Restart goes
    // ahead regardless.
    if (!game) return;
    // One coin; the stage is left as it is, so the ball goes back to the checkpoint reached.
    if (!game->SpendCoins(1)) {
        ScreenElements::Shake(*this, "Coins");
        return;
    }
    // Reached once the coin is spent; a shortfall has already returned above and left the fail
    // screen up.
    EventEmitter::EmitBallRespawn();
    EventEmitter::EmitStateChange(State::ZurezorChallenge);
}

}  // namespace UIComponents
