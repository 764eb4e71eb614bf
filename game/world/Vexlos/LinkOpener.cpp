#include "game/world/Vexlos/LinkOpener.h"

#include "engine/platform/Browser.h"
#include "game/online/External/LogsController.h"

namespace Vexlos {

void LinkOpener::OnEnable() {
    InteractBehavior::OnEnable();
    OnInteract = [this] {
        if (auto* logs = External::LogsController::Current()) logs->LogStringEvent("link_open", "name", LogName);
        // A refused address is logged by the browser; the plaque stays usable.
        static_cast<void>(Engine::Browser::Open(Link));
    };
}

}  // namespace Vexlos
