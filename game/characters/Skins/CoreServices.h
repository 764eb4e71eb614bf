// What the characters fill in the core at start-up: the start-up's last job, which puts the shipped
// skin pictures back through the live MaterialResetter.
#pragma once

namespace Skins {

class CoreServices {
public:
    CoreServices() = delete;

    // Safe to call again.
    static void Register();
};

}  // namespace Skins
