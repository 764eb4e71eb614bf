// A plaque that opens a web page: Interact logs "link_open" with its LogName and opens Link in the
// system browser.
#pragma once

#include <string>

#include "game/world/Vexlos/InteractBehavior.h"

namespace Vexlos {

class LinkOpener : public InteractBehavior {
public:
    // Authored.
    std::string Link;     // http or https address
    std::string LogName;  // names the link in analytics

protected:
    void OnEnable() override;
};

}  // namespace Vexlos
