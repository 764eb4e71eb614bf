#include "game/screens/UIComponents/WinComponent.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Format.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Core::EventEmitter;
using Types::State;

namespace {

int Saturated(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// `factor` times the unbanked oil, as the labels show it and the banking adds it.
int Share(const Core::GameState& game, int factor) {
    return Saturated(static_cast<std::int64_t>(factor) * game.UnsafeOil);
}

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
    Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    const int share = Share(*game, factor);
    game->AnimationUnsafeOil = share;
    game->AnimationHomeOil = game->Oil();
    game->SetOil(Saturated(static_cast<std::int64_t>(game->Oil()) + share));
}

void WinComponent::OnShow() {
    ScreenElements::OnClick(*this, "Return", [] {
        LogRoom("win_return");
        Bank(1);
        EventEmitter::EmitStateChange(State::SaveOil);
    });
    ScreenElements::OnClick(*this, "ReturnAd", [this] {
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
    if (const Core::GameState* game = Core::GameState::Current()) {
        ScreenElements::SetText(*this, "ReturnLabel", Engine::Format("Save {0}", Share(*game, 1)));
        ScreenElements::SetText(*this, "ReturnAdLabel", Engine::Format("Save {0}", Share(*game, 2)));
    }
}

}  // namespace UIComponents
