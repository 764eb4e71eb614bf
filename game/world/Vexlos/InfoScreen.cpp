/*
 * Sets the Interact action on enabling; the event is logged before the browser call, whose result
 * is ignored.
 */
#include "game/world/Vexlos/InfoScreen.h"

#include "engine/platform/Browser.h"
#include "game/core/Core/IAnalytics.h"

namespace Vexlos {

void InfoScreen::OnEnable() {
    InteractBehavior::OnEnable();
    OnInteract = [this] {
        Core::IAnalytics::Current().LogEvent("info_screen_open");
        static_cast<void>(Engine::Browser::Open(CommunityLink));
    };
}

}  // namespace Vexlos
