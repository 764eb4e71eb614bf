/*
 * Offers the ways on from a cleared floor. Both ways home bank the oil before they emit SaveOil,
 * since the banking screen counts from values that Bank sets; going on to the next room banks
 * nothing.
 */
#include "game/screens/UIComponents/WinComponent.h"

#include "engine/core/Format.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Core::EventEmitter;
using Types::State;

namespace {

// Rooms are logged counting from 1, so RoomIndex 0 is reported as room 1.
void LogRoom(const char* event) {
    const Core::GameState* game = Core::GameState::Current();
    if (game) Core::IAnalytics::Current().LogIntEvent(event, "room", game->RoomIndex + 1);
}

}  // namespace

WinComponent::WinComponent() {
    SetAfterEnable([this] { OnShow(); });
    SetBeforeDisable([this] { _adReward.Expire(); });
}

void WinComponent::Bank(int factor) {
    if (Core::GameState* game = Core::GameState::Current()) game->BankOil(factor);
}

void WinComponent::OnShow() {
    ScreenElements::OnClick(*this, "Return", [] {
        LogRoom("win_return");
        Bank(1);
        EventEmitter::EmitStateChange(State::SaveOil);
    });
    ScreenElements::OnClick(*this, "ReturnAd", [this] {
        // Logging, banking and leaving all wait for the reward; the click alone changes nothing
        // here.
        _adReward.Ask(State::Win, [] {
            LogRoom("win_return_ad");
            Bank(2);
            EventEmitter::EmitStateChange(State::SaveOil);
        });
    });
    ScreenElements::OnClick(*this, "NextRoom", [] {
        LogRoom("win_next_room");
        EventEmitter::EmitStateChange(State::NextRoom);
    });
    // The factors must match those the buttons hand to Bank, or a label would promise a different
    // amount from the one saved.
    if (const Core::GameState* game = Core::GameState::Current()) {
        ScreenElements::SetText(*this, "ReturnLabel", Engine::Format("Save {0}", game->BankShare(1)));
        ScreenElements::SetText(*this, "ReturnAdLabel", Engine::Format("Save {0}", game->BankShare(2)));
    }
}

}  // namespace UIComponents
