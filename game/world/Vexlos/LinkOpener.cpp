#include "game/world/Vexlos/LinkOpener.h"

#include "engine/platform/Browser.h"
#include "game/core/Core/IAnalytics.h"

namespace Vexlos {

void LinkOpener::OnEnable() {
    InteractBehavior::OnEnable();
    OnInteract = [this] {
        Core::IAnalytics::Current().LogStringEvent("link_open", "name", LogName);
        // A refused address is logged by the browser; the plaque stays usable.
        static_cast<void>(Engine::Browser::Open(Link));
    };
}

}  // namespace Vexlos
