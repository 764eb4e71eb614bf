// What the running application says about itself: its version text, as shown to the player.
#pragma once

#include <string_view>

namespace Engine {

class Application {
public:
    Application() = delete;

    // The release's version number ("0.1.0"), the project's version in the build.
    static std::string_view Version();
};

}  // namespace Engine
