#include "game/world/Vexlos/ATM.h"

#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/External/AdsController.h"
#include "game/online/External/LogsController.h"

namespace Vexlos {

void ATM::OnEnable() {
    InteractBehavior::OnEnable();
    OnInteract = &ATM::Use;
}

void ATM::Use() {
    if (auto* logs = External::LogsController::Current()) logs->LogEvent("atm_open");
    External::AdsController* ads = External::AdsController::Current();
    if (!ads) return;
    // The coin does not depend on the machine, which may be gone when the ad pays.
    ads->ShowRewardedAd([] {
        if (auto* logs = External::LogsController::Current()) logs->LogEvent("get_coin_ad");
        if (Core::GameState* game = Core::GameState::Current()) game->GainCoins(1);
    });
}

}  // namespace Vexlos
