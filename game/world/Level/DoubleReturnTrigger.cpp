/*
 * Runs the ad-paid exit on top of ExitTrigger, which filters the entries and holds the
 * once-per-floor guards. Enter only asks for the ad and marks nothing; PayOut runs later from the
 * ad's callback and does the counting and banking.
 */
#include "game/world/Level/DoubleReturnTrigger.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextLabel.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/online/External/AdsController.h"

namespace Level {

void DoubleReturnTrigger::OnEnable() {
    ExitTrigger::OnEnable();
    // The base class only rearms its guards on a floor change; this second handler brings the
    // displays and labels up to date.
    Core::EventEmitter::OnFloorChanged.Add(this, &DoubleReturnTrigger::Refresh);
}

void DoubleReturnTrigger::OnDisable() {
    ExitTrigger::OnDisable();
    Core::EventEmitter::OnFloorChanged.Remove(this, &DoubleReturnTrigger::Refresh);
}

void DoubleReturnTrigger::Start() { Refresh(); }

void DoubleReturnTrigger::Refresh() {
    const Core::GameState* game = Core::GameState::Current();
    // Without a GameState the floor counts as unfinished, so the label reads "Floor 1".
    const bool finished = IsFloorFinished();
    Show(ReturnDisplay, finished);
    Show(FloorDisplay, !finished);
    if (finished) {
        Label(ReturnText, Engine::Format("Save {0}", game ? game->BankShare(MULTIPLIER) : 0));
    } else {
        Label(FloorText, Engine::Format("Floor {0}", FloorNumber()));
    }
}

void DoubleReturnTrigger::Enter() {
    if (HasBanked() || !IsFloorFinished()) return;
    External::AdsController* ads = External::AdsController::Current();
    if (!ads) return;
    // The ad may pay out after this exit is gone, or after another entry banked already.
    ads->ShowRewardedAd([self = Engine::Ref<DoubleReturnTrigger>(this)] {
        if (self.IsAlive()) self->PayOut();
    });
}

void DoubleReturnTrigger::PayOut() {
    // Two entries can each have asked for an ad before either paid out; the second payout stops
    // here.
    if (HasBanked()) return;
    const int floor = FloorNumber();
    // Counting and logging come before Bank, because Bank ends by requesting the next state.
    CountFloor();
    Core::CountersController::SetIfMax(Types::Counter::MaxFloorFinished, floor);
    Core::IAnalytics::Current().LogIntEvent("win_return_ad", "room", floor);
    Bank(MULTIPLIER, Types::State::ScoreboardInit);
}

}  // namespace Level
