// Who uses this device: the names the operating system knows for the logged-in user.
#pragma once

#include <string>

namespace Engine {

class DeviceUser {
public:
    DeviceUser() = delete;

    // The user's full name when the system has one, else the login name; empty when neither is
    // known.
    static std::string DisplayName();
};

}  // namespace Engine
