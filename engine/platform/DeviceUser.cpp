#include "engine/platform/DeviceUser.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace Engine {

std::string DeviceUser::DisplayName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        // The first field of the comment is the full name; the rest is office and telephone.
        std::string_view gecos = found->pw_gecos ? found->pw_gecos : "";
        gecos = gecos.substr(0, gecos.find(','));
        if (!gecos.empty()) return std::string(gecos);
        if (found->pw_name && *found->pw_name) return found->pw_name;
    }
    if (const char* login = std::getenv("USER"); login && *login) return login;
    return {};
}

}  // namespace Engine
