// The information screen: Interact logs "info_screen_open" and opens the community chat invitation
// in the system browser.
#pragma once

#include <string>

#include "game/world/Vexlos/InteractBehavior.h"

namespace Vexlos {

class InfoScreen : public InteractBehavior {
public:
    // Authored: the invitation's http or https address.
    std::string CommunityLink;

protected:
    void OnEnable() override;
};

}  // namespace Vexlos
