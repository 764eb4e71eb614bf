#include "game/screens/UIComponents/DeathComponent.h"

#include <algorithm>
#include <string>

#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Common/Helper.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/progression/Cards/CardsModifiers.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Core::EventEmitter;
using ScreenElements::Find;
using Types::State;

namespace {

// The very first single-player run: dying there costs nothing and the only way on is a respawn.
bool IsFirstRun(const Core::GameState& game) { return game.SpSessionsCount() == 1; }

void Restore(Core::GameState& game) {
    if (game.Character == Types::CharacterName::Roro) {
        // The time may have run a step past zero; what is given back counts from zero.
        game.RoroTime = std::max(game.RoroTime, 0.0f) + Attributes::CharactersAttributes::RORO_TIME_SMALL;
        return;
    }
    // All of them, however far below zero a last hit left the hearts.
    const int most =
        Common::Helper::GET_HEARTS()[game.Character] + Cards::CardsModifiers::GetHeartsModifier(game.StackCards);
    game.RestoreHearts(most, most);
}

}  // namespace

DeathComponent::DeathComponent() {
    SetAfterEnable([this] { OnShow(); });
}

void DeathComponent::OnShow() {
    ScreenElements::OnClick(*this, "GiveUp", [] { EventEmitter::EmitStateChange(State::ScoreboardInit); });
    ScreenElements::OnClick(*this, "Plus", [] { EventEmitter::EmitStateChange(State::Store); });
    ScreenElements::OnClick(*this, "Respawn", [this] { Respawn(); });
    const Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    ScreenElements::SetText(*this, "RespawnPriceLabel", std::to_string(game->CurrentRespawnPrice));
    ScreenElements::SetText(*this, "Coins", std::to_string(game->Coins()));
    if (IsFirstRun(*game)) {
        for (const char* name : {"GiveUp", "Plus", "RespawnPrice"}) Hide(Find(*this, name));
    }
}

void DeathComponent::Respawn() {
    Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    if (!IsFirstRun(*game)) {
        if (!game->SpendCoins(game->CurrentRespawnPrice)) {
            ScreenElements::Shake(*this, "Plus");
            return;
        }
    }
    Restore(*game);
    Core::IAnalytics::Current().LogEvent("respawn");
    EventEmitter::EmitStateChange(State::Revive);
}

}  // namespace UIComponents
