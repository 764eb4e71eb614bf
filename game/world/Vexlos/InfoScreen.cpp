#include "game/world/Vexlos/InfoScreen.h"

#include "engine/platform/Browser.h"
#include "game/online/External/LogsController.h"

namespace Vexlos {

void InfoScreen::OnEnable() {
    InteractBehavior::OnEnable();
    OnInteract = [this] {
        if (auto* logs = External::LogsController::Current()) logs->LogEvent("info_screen_open");
        static_cast<void>(Engine::Browser::Open(CommunityLink));
    };
}

}  // namespace Vexlos
