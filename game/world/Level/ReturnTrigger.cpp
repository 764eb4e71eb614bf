/*
 * Turns an entry into one banking, at once on a finished floor or through the rewarded ad's
 * callback before that. Refresh picks the matching display and label from the same finished check
 * that Enter makes, and HasBanked guards both paths.
 */
#include "game/world/Level/ReturnTrigger.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextLabel.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/online/External/AdsController.h"

namespace Level {

namespace {

void LogFloor(std::string_view event, int floor) { Core::IAnalytics::Current().LogIntEvent(event, "room", floor); }

}  // namespace

void ReturnTrigger::OnEnable() {
    ExitTrigger::OnEnable();
    // The floor's counts may still be on their way when the exit comes on.
    Common::Jobs::Add(this, [this] { Refresh(); });
}

void ReturnTrigger::Refresh() {
    const Core::GameState* game = Core::GameState::Current();
    const std::string save = Engine::Format("Save {0}", game ? game->UnsafeOil : 0);
    const bool finished = IsFloorFinished();
    // At most one display is on; an unfinished floor with early return off shows neither. The
    // label not chosen below keeps its old text.
    Show(ReturnDisplay, finished);
    Show(EarlyReturnDisplay, !finished && EarlyReturnEnabled);
    Label(finished ? ReturnText : EarlyReturnText, save);
}

void ReturnTrigger::Enter() {
    // Tested before anything else, so a second entry neither counts the floor again nor starts
    // another ad.
    if (HasBanked()) return;
    const int floor = FloorNumber();
    if (IsFloorFinished()) {
        CountFloor();
        Core::CountersController::SetIfMax(Types::Counter::MaxFloorFinished, floor);
        LogFloor("win_return", floor);
        Bank(1, ReturnState);
        return;
    }
    if (!EarlyReturnEnabled) return;
    External::AdsController* ads = External::AdsController::Current();
    if (!ads) return;
    // The ad may pay out after this exit is gone, or after another entry banked already.
    ads->ShowRewardedAd([self = Engine::Ref<ReturnTrigger>(this), floor] {
        // The alive test must come first, since HasBanked is read through the reference. The floor
        // was copied at entry, so the log names the floor the ad was started on.
        if (!self.IsAlive() || self->HasBanked()) return;
        LogFloor("early_win_return", floor);
        self->Bank(1, self->ReturnState);
    });
}

}  // namespace Level
